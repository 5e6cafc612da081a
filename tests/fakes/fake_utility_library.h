// The in-memory stand-in for the configuration utility library: the entry store, the
// reservation record of names and logical units, the host's entry handles, a log of every
// call and fault injection. One implementation in two configurations:
//   fakes::FakeUtilityLibrary  ordered containers and the call log, for tests;
//   fakes::FastUtilityLibrary  hash containers and no call log, for benchmarks (what they
//                              measure is then the module's work, not the library's
//                              bookkeeping).
// Both answer every call alike; tests/native/utility_library_cases.h holds the table of
// their answers beside tarnex32.dll's.
//
// Use:
//   fakes::FakePlatform fake;
//   fakes::FakeUtilityLibrary store;          // becomes the current instance
//   store.install(fake);                       // fills fake.context->utility_table
// or, with VISA and boards set up directly, fakes::EntryFixture installation (at the end).
//   std::string key = store.add_entry({{"Name", "gpib0"}, {"LU", "32"}});
//   ... run module code ...
//   EXPECT_EQ(store.calls, (std::vector<std::string>{"get_entry_string(intf0, Name, , 50)"}));
//
// The table holds plain C functions that route to the current instance of its
// configuration, the one most recently constructed and still alive (one at a time). Slots
// the module never calls stay null.
//
// Call log (log_calls): every call through the table appends one line,
// "function(arg, arg, ...)", with texts as they are (no quotes; an empty text shows as
// nothing, a null text as "null"), integers in decimal, handles as the key text they carry,
// and set_entry_value data as hex bytes in brackets ("[01]") or "null". Exactly:
//   create_interface_entry()                      lu_is_available(32)  reserve_lu(32)
//   release_lu(32) name_is_available(gpib0)  reserve_name(gpib0)  release_name(gpib0)
//   visa_name_is_available(GPIB0)  reserve_visa_name(GPIB0)  release_visa_name(GPIB0)
//   set_entry_state(key, nigpib, 1)               purge_entry(key)  remove_entry(key)
//   get_entry_int(key, LU, -1)                    get_entry_string(key, Name, dflt, size)
//   set_entry_string(key, Name, gpib0)            set_entry_value(key, EnableExport, 3, [01], 1)
//   visa_config_available(key)  sync_visa_entry(0, key)  edit_visa_config(key) name_is_valid(gpib0)
// call_count counts the calls through the table, logged or not.
//
// Behaviour of the slots, by default as tarnex32.dll answers (the options further down name
// the other answers where the contract leaves them open):
// - create_interface_entry makes a new empty entry with key "intf<n>" (the lowest n from 0
//   that is not an existing key), copies the key into the 20-byte buffer and answers 1. With
//   failing_creates > 0 it answers 0, writes nothing and counts failing_creates down.
// - *_is_available answer 1 when the name or logical unit is not in the reservation record;
//   reserve_* add it (answer 1), release_* take it away (answer 1, or 0 when it was not
//   there). An empty name or one of more than 255 characters is never available or reserved.
// - name_is_valid answers 1 for a letter followed by letters and digits, at most 31 characters.
// - set_entry_state keeps one EntryHandleRecord per stored entry (key text first, active flag
//   at offset 32) and answers it, null for a key not stored: a nonzero state sets the flag, 0
//   clears it; purge_entry and remove_entry clear it too. With null_entry_state it answers
//   null (the call is still logged).
// - get_entry_string copies the stored text (or the default when the value is missing or not
//   a text) into the buffer, at most size - 1 characters, always NUL-terminated; size <= 0
//   writes nothing. Answers 1 when it copied a stored text, 0 otherwise.
// - get_entry_int: a missing value or an empty text gives the default; other values are read
//   as int_reading says (below).
// - Value names compare without regard to case.
// - set_entry_string stores a text value; set_entry_value of type 3 with data stores binary
//   bytes, with no data and size 0 removes the value ("cleared"). Writes go only to a stored
//   entry or the fixed keys; a refused write answers 0.
// - purge_entry removes every value of the entry, remove_entry removes its key (each answers
//   0 for a key that is not there).
// - Keys name registry keys: every slot finds a stored key in any ASCII letter case (the log
//   shows the key as passed); a new key is stored as first spelled.
// - sync_visa_entry answers 1; visa_config_available answers 1 when the handle's entry holds
//   a "VISAName" other than "" and "n/a"; edit_visa_config runs on_edit_visa_config when set
//   and answers 0.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "contract/binary_interface.h"
#include "fake_platform.h"

namespace brisel::fakes {

// The configurations of UtilityLibrary: its containers, and whether it logs calls.
struct OrderedLogged {
  template <typename Key, typename Mapped>
  using Map = std::map<Key, Mapped>;
  template <typename Key>
  using Set = std::set<Key>;
  static constexpr bool kLogsCalls = true;
};
struct HashedUnlogged {
  template <typename Key, typename Mapped>
  using Map = std::unordered_map<Key, Mapped>;
  template <typename Key>
  using Set = std::unordered_set<Key>;
  static constexpr bool kLogsCalls = false;
};

// Where the contract leaves an answer to the library, the fake answers as tarnex32.dll does
// by default; each option below names the other answer a library may give (the fake's answer
// before it followed tarnex32.dll), for the tests whose point is the module under it.

// How get_entry_int reads a stored value that is not plain decimal text.
enum class IntReading {
  // tarnex32.dll's: leading blanks and TABs and a sign, digits up to the first other
  // character; no digits, or a number outside the 32-bit range, gives the default; binary
  // data of exactly one byte gives that byte, any other the default.
  tarnex32,
  // A lenient reading: leading white space and a sign, digits up to the first other
  // character, 0 without digits, clamped to the 32-bit range; binary data gives its first up
  // to four bytes, little-endian (so a single byte gives its value).
  fake,
};

// The keys create_interface_entry makes.
enum class NewKeys {
  from_intf0,  // "intf<n>", the lowest n from 0 not in use (tarnex32.dll)
  from_Intf1,  // "Intf<n>", the lowest n from 1 not in use
};

// Whether value names of an entry compare with or without regard to case.
enum class ValueNames {
  any_case,    // "lu" reads the "LU" stored, a write to "lu" replaces it (tarnex32.dll)
  exact_case,  // "lu" and "LU" are two values
};

// What get_entry_string answers.
enum class TextResults {
  stored_or_not,  // 1 when a stored text was copied, 0 for the default (tarnex32.dll)
  length,         // the number of characters copied
};

// Which writes the store takes.
enum class Writes {
  // Only to an entry that exists (or a fixed key); set_entry_value only of type 3, with data
  // for a nonzero size. A refused write answers 0 and stores nothing (tarnex32.dll).
  checked,
  // Any write: to a key not stored (it is made), of any type; no data clears the value.
  any,
};

// The handle records set_entry_state answers.
enum class Handles {
  // Only for a stored entry (null otherwise); any nonzero state sets the active flag;
  // purge_entry and remove_entry clear it (tarnex32.dll).
  stored_entries,
  // For any key; only state 1 sets the flag; the flag outlives the entry.
  any_key,
};

// What the reservation slots answer.
enum class Reservations {
  // A name that is empty or longer than 255 characters is never available and is not
  // reserved; releasing what is not reserved answers 0 (tarnex32.dll).
  checked,
  // Every name counts; every reserve and release answers 1.
  always_one,
};

template <typename Options>
class UtilityLibrary {
 public:
  template <typename Key, typename Mapped>
  using Map = typename Options::template Map<Key, Mapped>;
  template <typename Key>
  using Set = typename Options::template Set<Key>;

  struct Value {
    bool binary = false;
    std::string text;            // a text value
    std::vector<uint8_t> bytes;  // a binary value
    int type = 0;                // the type code given to set_entry_value
  };
  using Entry = Map<std::string, Value>;  // value name -> value

  UtilityLibrary();
  ~UtilityLibrary();
  UtilityLibrary(const UtilityLibrary&) = delete;
  UtilityLibrary& operator=(const UtilityLibrary&) = delete;

  static UtilityLibrary* current();

  // --- The table ------------------------------------------------------------------------
  // Fills the table as the library's get_tarnex_entry_pts_ex does (size word 172).
  static void fill_table(UtilityEntryTable& table);
  void install(ModuleContext& context) const;
  void install(FakePlatform& platform) const;
  // A library for FakeLibraries that exports get_tarnex_entry_pts_ex; it answers
  // entry_points_answer (0: filled).
  static FakeLibrary as_library();
  int entry_points_answer = 0;

  // --- The store ------------------------------------------------------------------------
  // key -> entry; the fixed keys "Aliases" and "PARAMS" exist from the start.
  Map<std::string, Entry> store;

  // Adds an entry with text values under a new key (as create_interface_entry names it)
  // without logging; answers the key.
  std::string add_entry(const std::map<std::string, std::string>& texts);
  void put_text(const std::string& key, const std::string& value, const std::string& text);
  void put_bytes(const std::string& key, const std::string& value, std::vector<uint8_t> bytes);
  void erase_value(const std::string& key, const std::string& value);
  bool has_entry(const std::string& key) const;
  bool has_value(const std::string& key, const std::string& value) const;
  // The stored text, or "" when missing or binary.
  std::string text(const std::string& key, const std::string& value) const;
  // The stored bytes of a binary value, or empty.
  std::vector<uint8_t> bytes(const std::string& key, const std::string& value) const;

  // --- The reservation record -----------------------------------------------------------
  Set<std::string> names;       // ZERN names in use
  Set<std::string> visa_names;  // VISA names in use
  Set<int> logical_units;       // logical units in use

  // A contiguous run of count names taken, from where the defaults start: gpib<first> and
  // GPIB<first> up to first + count - 1; and logical units first to first + count - 1.
  void take_names(int first, int count);
  void take_logical_units(int first, int count);

  // --- Handles --------------------------------------------------------------------------
  // The handle record set_entry_state keeps for the key, or null.
  EntryHandle handle(const std::string& key) const;

  // --- Call log -------------------------------------------------------------------------
  bool log_calls = Options::kLogsCalls;
  std::vector<std::string> calls;
  std::uint64_t call_count = 0;
  void clear_calls() { calls.clear(); }
  // The logged calls of one function, in order.
  std::vector<std::string> calls_of(const std::string& function) const;
  // The logged calls that change the store or the reservation record (create, set_*,
  // reserve_*, release_*, purge, remove), in order.
  std::vector<std::string> changes() const;

  // --- Faults and answers ---------------------------------------------------------------
  int failing_creates = 0;        // the next n create_interface_entry calls answer 0
  bool null_entry_state = false;  // set_entry_state answers null
  // visa_config_available: unset, 1 for the handle of a stored entry whose "VISAName" is a
  // text other than "" and "n/a" and 0 otherwise (tarnex32.dll); set, that answer always.
  std::optional<int> visa_config_answer;
  int sync_visa_answer = 1;  // what sync_visa_entry answers (tarnex32.dll: 1)
  // How get_entry_string answers: as described above, or failing (answers 0 and leaves the
  // buffer untouched), or filling all size bytes with 'x' and no NUL (answers size).
  enum class StringReads { normal, failing, unterminated };
  StringReads string_reads = StringReads::normal;
  bool failing_writes = false;  // set_entry_string and set_entry_value store nothing, answer 0
  IntReading int_reading = IntReading::tarnex32;
  NewKeys new_keys = NewKeys::from_intf0;
  ValueNames value_names = ValueNames::any_case;
  TextResults text_results = TextResults::stored_or_not;
  Writes writes = Writes::checked;
  Handles handles = Handles::stored_entries;
  Reservations reservations = Reservations::checked;
  std::function<void(WindowHandle owner, EntryHandle handle)> on_edit_visa_config;

  // --- What the slots do (called by the table's functions) -------------------------------
  int create_interface_entry(char key[kNewEntryKeySize]);
  int lu_is_available(int lu);
  int reserve_lu(int lu);
  int release_lu(int lu);
  int name_is_available(const char* name);
  int reserve_name(const char* name);
  int release_name(const char* name);
  int visa_name_is_available(const char* name);
  int reserve_visa_name(const char* name);
  int release_visa_name(const char* name);
  EntryHandle set_entry_state(const char* key, const char* driver, int state);
  int purge_entry(const char* key);
  int remove_entry(const char* key);
  int get_entry_int(const char* key, const char* value, int dflt);
  int get_entry_string(const char* key, const char* value, const char* dflt, char* buffer,
                       int size);
  int set_entry_string(const char* key, const char* value, const char* text);
  int visa_config_available(EntryHandle handle);
  int sync_visa_entry(int zero, const char* key);
  int edit_visa_config(WindowHandle owner, EntryHandle handle);
  int name_is_valid(const char* name);
  int set_entry_value(const char* key, const char* value, int type, const void* data, int size);

 private:
  std::string new_key() const;
  const Value* find(const std::string& key, const std::string& value) const;
  // The name under which the entry holds the value (as value_names compares), or value.
  std::string stored_name(const std::string& key, const std::string& value) const;
  bool takes_write(const char* key) const;
  bool usable_name(const char* name) const;
  void retire_handle(const std::string& key);
  // The stored key that key names in any letter case; key itself when none is stored.
  std::string spelled(const std::string& key) const;
  void log(const char* function, std::initializer_list<std::string> args);

  Map<std::string, std::unique_ptr<EntryHandleRecord>> handles_;
  UtilityLibrary* previous_ = nullptr;
  static inline UtilityLibrary* current_ = nullptr;
};

using FakeUtilityLibrary = UtilityLibrary<OrderedLogged>;
using FastUtilityLibrary = UtilityLibrary<HashedUnlogged>;

// The module's rule for a well-formed ZERN name, as the fake applies it.
bool fake_name_is_valid(const char* name);

// A simulated installation: a fresh module context over the fake seams with a utility
// library installed, VISA set as given, and board detection counted as done (boards are
// declared with add_board). Tests name it `installation`.
template <typename Library>
struct BasicEntryFixture {
  explicit BasicEntryFixture(bool visa = true);
  ModuleContext& context() { return *fake.context; }
  void set_visa_present(bool visa);
  void add_board(int number, bool configured = false);
  bool configured(int number) const;

  FakePlatform fake;
  Library store;
};

// Tests run on the fake; benchmarks on the fast library.
using EntryFixture = BasicEntryFixture<FakeUtilityLibrary>;
using FastEntryFixture = BasicEntryFixture<FastUtilityLibrary>;

}  // namespace brisel::fakes
