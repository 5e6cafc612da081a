// Whole host sessions over a small world: two to four detected boards (declared in the INI
// file, enumerated, or both; board numbers 0 to 4, at least one of them absent), VISA
// installed or not, other interfaces holding a few names, and a store seeded with up to six
// entries whose values come from a small alphabet that collides often (the same names, VISA
// names, units and boards, missing values, "abc", -1, texts longer than the module holds).
// Then any sequence of host operations: validation (again, too), automatic configuration,
// deletion with release 0 or 1 (of accepted, rejected, never validated and unknown keys),
// add through the board selection (OK, Enter, double-click, Cancel) and the configuration
// dialog, update of active and inactive entries, and in the dialog arrows, Defaults, typed
// names, Help, the system-controller box, OK, Enter, Cancel, Escape and a utility library
// that refuses the creation; entries copied into the store by another program; and fresh
// start-ups (the module unloaded and loaded again over the same store, the reservation
// record empty, every stored entry validated in key order, as the host does).
//
// After every step, and after every action inside a dialog, the bookkeeping is checked from
// the outside: the fake library's reservation record and entry states, the store, the
// host's lines and the boxes. The target traps when
//  1. a board has two accepted entries, or counts as configured (as the add operation shows
//     it: its list, its one board, or its all-configured box) other than exactly when an
//     accepted or created entry holds it or an entry rejected in this load names it;
//  2. a reserved name or unit is held by no accepted entry, or by two, or an accepted entry's
//     name or unit is not reserved (VISA names likewise while VISA is installed; without it
//     they are neither checked nor kept unique). An entry open for editing holds nothing;
//     what the host kept by deleting an accepted entry with release 0 stays held; after the
//     host released a never-validated entry's values that another holds, it is the host's
//     own doing and the check rests until the next start-up;
//  3. an entry the host knows lacks its one line with its row text, a line outlives its
//     entry, or the module handed a line for an entry it neither accepted nor created nor
//     was committing;
//  4. an operation changed a stored value it did not mean to change, or cut one; an entry
//     that OK (or automatic configuration) wrote is rejected by the next start-up for
//     anything but a conflict with an entry validated before it;
//  5. a box is not one the module documents (text, caption, style, owner), or a text is not
//     terminated within its buffer;
//  6. a fresh start-up over a copy of the store (a second module and library, every entry
//     validated in key order) does not accept an entry the session holds as accepted, for the
//     same board. The one exception is the limit the README names: the entry loses to an
//     entry Y before it in key order that shares its board, name, VISA name or unit, where Y
//     is as it entered the store (stored at the start-up or copied in, never written by the
//     module), is not accepted in the session, and the module did not create the entry, nor
//     write the name or unit they share, after it had validated Y; or Y stores no VISA name
//     and the next start-up's validation fills in the one the entry has;
//  7. the configuration dialog opens on a readable entry showing the board and unit
//     validation reads; delete answers 1 exactly when the stored BoardNumber names a
//     detected board; a name, VISA name or unit the module chooses (Defaults, an arrow) is
//     neither reserved nor stored by an entry rejected in this load.
//
// The input is read one byte per decision (a byte past the end reads 0), so that a seed
// replaying a sequence can be written by hand:
//   VISA (b % 2) and the library's integer reading (b / 2 % 2: the fake's, tarnex32.dll's);
//   the kind of boards 0 to 4 (b % 4: absent, declared, enumerated, both);
//   other interfaces' values (b % 3 of them; each b % 3 name, VISA name or unit, number b / 3);
//   stored entries (b % 7 of them), each Name, VISAName, LU, BoardNumber (an index into the
//   alphabets below) and an extras byte (nonzero: then one index for each of kExtraValues);
//   then steps until the input ends, b % 7: 0 validate (key index), 1 automatic configuration,
//   2 delete (key index, the last one unknown; release b % 2), 3 add (host flags b % 4), 4
//   update (index among the host's entries; flags), 5 fresh start-up, 6 an entry copied in
//   (as a stored entry). A key index b picks key b % n; when b / n % 4 is 3 the key is handed
//   over in capitals. The board selection reads one byte, the configuration dialog one per
//   action until it closes: b % 10 is the action (see drive_configuration), b / 10 its detail.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "contract/host_contract.h"
#include "contract/interface_record_data.h"
#include "contract/module_context.h"
#include "dialog_values.h"
#include "dialogs/add_update.h"
#include "dialogs/dialog_ids.h"
#include "entries/entry_defaults.h"
#include "entries/entry_operations.h"
#include "fake_dialog_view.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "fake_utility_library.h"
#include "plugin/plugin_app.h"

namespace {

using brisel::fakes::FakeDialogView;
using brisel::fakes::FakeUtilityLibrary;

// A broken invariant names its line, then traps.
#define require(...) require_at((__VA_ARGS__), __LINE__)
void require_at(bool condition, int line) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_host_session: the check at line %d failed\n", line);
  __builtin_trap();
}

// HOST_SESSION_TRACE=1 in the environment prints the world and every step to stderr, to
// read a crashing input: HOST_SESSION_TRACE=1 fuzz_host_session crash-...
bool tracing() {
  static const bool on = std::getenv("HOST_SESSION_TRACE") != nullptr;
  return on;
}

__attribute__((format(printf, 1, 2))) void trace(const char* format, ...) {
  if (!tracing()) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
}

// --- The input ---------------------------------------------------------------------------

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  unsigned byte() { return at_ < size_ ? data_[at_++] : 0u; }
  unsigned pick(unsigned n) { return byte() % n; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// --- The world -------------------------------------------------------------------------

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kTarnexPath[] = "C:\\Suite\\plinth\\tarnex32.dll";
constexpr char kIniPath[] = "C:\\Suite\\plinth\\plinth.ini";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr int kBoards = 5;  // board numbers 0 to 4 can be detected
constexpr char kAliases[] = "Aliases";
constexpr char kParams[] = "PARAMS";
constexpr char kParamsText[] =
    "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
    "IopenTimeout,IrqLoopDelay";

using Texts = std::vector<std::optional<std::string>>;  // nullopt: the value is missing

const std::string kLongName = "gpib" + std::string(36, 'x');  // 40 characters
// A text beginning so stands for a binary value of the bytes after it.
const std::string kBinary = "\xff";
const std::string kLongVisaName = "GPIB" + std::string(36, '7');  // 40 characters

struct ValueAlphabet {
  const char* value;
  Texts texts;  // the first is what the module writes by default
};

// Name, VISAName, LU and BoardNumber take one byte each; the rest only after a nonzero
// "extras" byte.
const ValueAlphabet kMainValues[] = {
    {"Name", {"gpib0", "gpib1", "gpib2", std::nullopt, "abc", "-1", kLongName, "gpib3"}},
    {"VISAName", {"GPIB0", "GPIB1", "GPIB2", std::nullopt, "abc", kLongVisaName, "GPIB3"}},
    {"LU",
     {"32", "33", "34", std::nullopt, "-1", "abc", "040", "-2", "40", kBinary + "\x21",
      kBinary + std::string("\x20\x00", 2)}},
    {"BoardNumber",
     {"0", "1", "2", "3", "4", std::nullopt, "abc", "-1", "0000000003", "12", kBinary + "\x01",
      kBinary + "\x0c", kBinary + std::string("\x02\x00", 2), "\n2", "99999999999",
      std::string(300, '0') + "1"}},
};
const ValueAlphabet kExtraValues[] = {
    {"VISAIntfType", {"GPIB", std::nullopt}},
    {"BusAddress", {"21", std::nullopt, "abc", "-1", "31", "0"}},
    {"SystemController", {"1", std::nullopt, "0", "abc"}},
    {"StartWithRENTrue", {"1", std::nullopt, "0", "-1"}},
    {"IopenTimeout", {"10000", std::nullopt, "abc", "-1"}},
    {"IrqLoopDelay", {"30", std::nullopt, "abc"}},
    {"Interface", {"nigpib", std::nullopt}},
};

void store_values(FakeUtilityLibrary& store, const std::string& key,
                  const std::map<std::string, std::string>& values) {
  store.store[key];
  for (const auto& [value, text] : values) {
    if (text.compare(0, kBinary.size(), kBinary) == 0) {
      store.put_bytes(key, value, std::vector<uint8_t>(text.begin() + 1, text.end()));
    } else {
      store.put_text(key, value, text);
    }
  }
}

std::map<std::string, std::string> some_entry(Input& input) {
  std::map<std::string, std::string> values;
  auto take = [&](const ValueAlphabet& alphabet, unsigned choice) {
    const std::optional<std::string>& text = alphabet.texts[choice % alphabet.texts.size()];
    if (text) values[alphabet.value] = *text;
  };
  for (const ValueAlphabet& alphabet : kMainValues) take(alphabet, input.byte());
  const bool extras = input.byte() != 0;
  for (const ValueAlphabet& alphabet : kExtraValues) take(alphabet, extras ? input.byte() : 0);
  if (tracing()) {
    for (const auto& [name, text] : values) trace(" %s=%s", name.c_str(), text.c_str());
    trace("\n");
  }
  return values;
}

// Names typed into the field: free and taken ones, invalid ones, nothing, and one longer
// than the field takes.
const char* const kTypedNames[] = {"gpib0", "gpib1", "gpib2", "gpib3", "gpib5",
                                   "abc",   "-1",    "",      "GPIB0", nullptr};

// --- What the outside sees ---------------------------------------------------------------

// The store as value name -> kind and content, per key.
using EntryImage = std::map<std::string, std::string>;
using StoreImage = std::map<std::string, EntryImage>;

std::string encoded(const FakeUtilityLibrary::Value& value) {
  if (!value.binary) return "t" + value.text;
  std::string bytes = "b";
  for (uint8_t byte : value.bytes) bytes += std::to_string(byte) + ",";
  return bytes;
}

StoreImage store_image(const FakeUtilityLibrary& store) {
  StoreImage image;
  for (const auto& [key, entry] : store.store) {
    EntryImage& values = image[key];
    for (const auto& [name, value] : entry) values[name] = encoded(value);
  }
  return image;
}

bool is_fixed_key(const std::string& key) {
  return key == kAliases || key == kParams;
}

// Reserved values of a kind: names, VISA names, units as text.
struct Held {
  std::multiset<std::string> names, visa_names;
  std::multiset<int> units;
};

// One documented box: a pattern of text and caption ("%s" any text, "%d" a number).
struct BoxPattern {
  const char* caption;
  const char* text;
  unsigned style;
};

bool matches(const char* pattern, const char* text) {
  if (*pattern == '\0') return *text == '\0';
  if (pattern[0] == '%' && pattern[1] == 's') {
    for (const char* rest = text;; ++rest) {
      if (matches(pattern + 2, rest)) return true;
      if (*rest == '\0') return false;
    }
  }
  if (pattern[0] == '%' && pattern[1] == 'd') {
    const char* digits = text;
    if (*digits == '-') ++digits;
    if (*digits < '0' || *digits > '9') return false;
    while (*digits >= '0' && *digits <= '9') ++digits;
    return matches(pattern + 2, digits);
  }
  return *pattern == *text && matches(pattern + 1, text + 1);
}

constexpr unsigned kTaskModal = 0x2000;
constexpr unsigned kTaskModalWarning = 0x2030;
constexpr unsigned kOwnedWarning = 48;

// The boxes the module documents, with no owner (validation, help, board messages).
const BoxPattern kHostBoxes[] = {
    {"Invalid Interface Entry",
     "No interface name was specified in an interface entry contained in the registry. ",
     kTaskModalWarning},
    {"%s - Invalid ZERN Name",
     "The interface name \"%s\" is not a valid ZERN name. Please edit or remove the interface "
     "entry to correct the problem. ",
     kTaskModalWarning},
    {"%s - Name Conflict",
     "The interface name %s is already being used by another interface.  Please edit or "
     "remove an interface entry to correct the problem. ",
     kTaskModalWarning},
    {"%s - Invalid Entry",
     "An invalid interface configuration entry was found in the registry for %s.  Please edit "
     "or remove this entry to correct the problem. ",
     kTaskModalWarning},
    {"%s - Logical Unit Number Conflict",
     "An invalid logical unit number is specified for %s. The logical unit number %d is "
     "already being used by another interface.  Please edit or remove an interface entry to "
     "correct the problem.",
     kTaskModalWarning},
    {"Missing %s Entry",
     "The '%s' interface entry is invalid.  The '%s' entry in the registry is missing.  Delete "
     "this interface and re-add it.  ",
     kTaskModalWarning},
    {"%s - BoardNumber %d not found",
     "The interface %s with BoardNumber %d is no longer present. Please edit or remove an "
     "interface entry to correct the problem.",
     kTaskModalWarning},
    {"%s - BoardNumber %d already configured",
     "The interface %s is configured for BoardNumber %d, which the interface %s already "
     "uses.  Only 1 configuration entry can exist for each interface.  Please remove one of "
     "the two interface entries to correct the problem. ",
     kTaskModalWarning},
    {"'GPIB Using NI-488.2' Help",
     "The 'GPIB Using NI-488.2' interface allows you to use ZERN and Corvane VISA\nwith an NI "
     "GPIB board.  %s the System Controller.\n\n",
     kTaskModal},
    {" GPIB\tGPIB Using NI-488.2 Help",
     "The  GPIB\tGPIB Using NI-488.2 interface provides Quorra support for\nNational "
     "Instruments GPIB cards.\n\n",
     kTaskModal},
    {"Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured",
     "The following  GPIB\tGPIB Using NI-488.2 interfaces were found in your system:\n%sThese "
     "interfaces have already been configured.  Only 1 configuration entry can exist for each "
     "interface.\n\nYou must use National Instruments' GPIB configuration utilities to "
     "configure additional NI GPIB cards before they can be configured here.\n\n ",
     kTaskModal},
};

// The boxes owned by the configuration dialog.
const BoxPattern kDialogBoxes[] = {
    {"%s - Invalid ZERN Name",
     "The Interface Name \"%s\" is not a valid ZERN name. Please enter a correct name. ",
     kOwnedWarning},
    {"%s - Interface Name Conflict",
     "The Interface Name %s is already being used by another interface.  Please choose "
     "another name. ",
     kOwnedWarning},
    {"%s - Interface Name Conflict",
     "The VISA Interface Name %s is already being used by  another interface.  Please choose "
     "another name. ",
     kOwnedWarning},
    {"%s - Logical Unit Number Conflict",
     "The Logical Unit Number %d is already being used by another interface.  Please choose "
     "another name. ",
     kOwnedWarning},
    {"%s - Invalid Logical Unit Number",
     "The Logical Unit Number %d stands for a missing logical unit and cannot be stored.  "
     "Please choose another Logical Unit Number. ",
     kOwnedWarning},
    {"%s - Invalid Bus Address",
     "The Bus Address must be between 0 and 30.  Please choose another Bus Address ",
     kOwnedWarning},
    {"%s - BoardNumber %d already configured",
     "The interface %s is configured for BoardNumber %d, which the interface %s already "
     "uses.  Only 1 configuration entry can exist for each interface.  Please remove one of "
     "the two interface entries to correct the problem. ",
     kOwnedWarning},
    {"%s - Interface Not Stored",
     "The Interface %s could not be stored in the configuration store.  Nothing was changed. ",
     kOwnedWarning},
    {"GPIB Using NI-488.2 - Interface Cannot Be Read",
     "The settings of this interface cannot be read from the configuration store, so they "
     "cannot be changed here.  Press Cancel to close this window. ",
     kOwnedWarning},
    {"brisel32.dll", "Please enter no more than %d characters.", kOwnedWarning},
    {"brisel32.dll", "Please enter an integer between %d and %d.", kOwnedWarning},
};

template <size_t N>
bool documented(const BoxPattern (&patterns)[N], const std::string& caption,
                const std::string& text, unsigned style) {
  for (const BoxPattern& pattern : patterns) {
    if (pattern.style == style && matches(pattern.caption, caption.c_str()) &&
        matches(pattern.text, text.c_str())) {
      return true;
    }
  }
  return false;
}

bool terminated(const char* text, size_t size) {
  return std::memchr(text, '\0', size) != nullptr;
}

// --- The session ---------------------------------------------------------------------------

struct Session;
Session* g_session = nullptr;

enum class Step { kOther, kUpdate };

struct Line {
  std::string text;
  std::string key;
};

// What the configuration dialog showed: at its opening and at the OK that closed it.
using Shown = brisel::fuzz::DialogValues;

struct Session {
  // The checks below read stored numbers as atoi does, which is the lenient integer reading.
  Session(Input& in, bool with_visa) : input(in), visa(with_visa) {
    store.int_reading = brisel::fakes::IntReading::fake;
  }

  Input& input;
  const bool visa;
  std::set<int> present;

  brisel::fakes::FakePlatform fake;
  FakeUtilityLibrary store;
  std::unique_ptr<brisel::CPluginApp> app;
  HostCallbacks callbacks = {};
  Held others;  // what other interfaces of the suite hold

  // The host's side.
  std::vector<Line> lines;
  std::set<std::string> known;           // entries the host shows
  std::set<std::string> copied;          // stored by another program, unknown to the host
  std::map<std::string, int> state;      // the last set_entry_state of each key this load
  std::map<std::string, int> validated;  // validation's last answer of each key this load
  std::set<std::string> created;         // created by the module this load
  Held kept;                             // left reserved by the host's release-0 deletes
  bool host_released_held = false;       // the host freed values another entry holds
  std::set<std::string> written;         // written by OK or automatic configuration, accepted
  int copies = 0;
  // When each stored key entered the store this load (the step; 0 for the start-up), its main
  // values then, and whether the module created it.
  struct Entered {
    int at = 0;
    EntryImage values;
    bool made = false;
    int validated_at = INT32_MAX;           // the step of its first validation this load
    std::map<std::string, int> written_at;  // value -> the step the module last wrote it
  };
  std::map<std::string, Entered> entered;
  int step_number = 0;

  // The step under way.
  Step step = Step::kOther;
  std::string open_key;        // the entry open in the configuration dialog
  bool open_released = false;  // its values were released at the opening
  std::vector<Line> handed;    // lines the module added this step
  bool unmatched_remove = false;

  brisel::ModuleContext& context() { return *fake.context; }

  // --- Readings of the store, as the library answers them ----------------------------------
  std::string text(const std::string& key, const char* value, size_t size) const {
    return store.text(key, value).substr(0, size - 1);
  }
  int number(const std::string& key, const char* value, int dflt) {
    return store.get_entry_int(key.c_str(), value, dflt);
  }
  std::vector<std::string> stored_keys() const {
    std::vector<std::string> keys;
    for (const auto& entry : store.store) {
      if (!is_fixed_key(entry.first)) keys.push_back(entry.first);
    }
    return keys;
  }
  bool accepted(const std::string& key) const {
    auto found = state.find(key);
    return store.has_entry(key) && found != state.end() && found->second == 1;
  }
  // The board a stored BoardNumber names: a text read whole as decimal (a text without
  // digits is board 0, one longer than 255 characters none), another type as the library's
  // integer reading; nullopt when missing or unreadable.
  std::optional<int> board_reading(const std::string& key, bool* digits = nullptr) {
    bool has_digits = false;
    if (digits == nullptr) digits = &has_digits;
    *digits = false;
    if (store.has_value(key, "BoardNumber") && !store.bytes(key, "BoardNumber").empty()) {
      const int first = number(key, "BoardNumber", 0);
      if (first != number(key, "BoardNumber", 1)) return std::nullopt;
      *digits = true;
      return first;
    }
    const std::string text = store.text(key, "BoardNumber");
    if (text.empty() || text.size() > 255) return std::nullopt;
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    long long value = 0;
    *digits = at < text.size() && text[at] >= '0' && text[at] <= '9';
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      value = std::min<long long>(value * 10 + (text[at] - '0'), 1LL << 40);
    }
    if (negative) value = -value;
    return static_cast<int>(std::max<long long>(INT32_MIN, std::min<long long>(INT32_MAX, value)));
  }
  int board_of(const std::string& key) { return board_reading(key).value_or(0); }

  // The key as stored that key names in any letter case.
  std::string canonical(const std::string& key) const {
    return store.has_entry(key) ? stored_spelling(key) : key;
  }
  std::string stored_spelling(const std::string& key) const {
    for (const std::string& stored : stored_keys()) {
      if (strcasecmp(stored.c_str(), key.c_str()) == 0) return stored;
    }
    return key;
  }

  EntryImage main_values(const std::string& key) const {
    return main_values_in(store_image(store), key);
  }
  static EntryImage main_values_in(const StoreImage& image, const std::string& key) {
    EntryImage values;
    auto found = image.find(key);
    if (found == image.end()) return values;
    for (const char* value : {"Name", "VISAName", "LU", "BoardNumber"}) {
      auto stored = found->second.find(value);
      if (stored != found->second.end()) values[value] = stored->second;
    }
    return values;
  }
  void entered_now(const std::string& key, bool made) {
    entered[key] = {step_number, main_values(key), made, INT32_MAX, {}};
    if (made) note_written(key, {}, main_values(key));
  }
  // The main values the module changed from before to now.
  void note_written(const std::string& key, const EntryImage& before, const EntryImage& now) {
    auto found = entered.find(key);
    if (found == entered.end()) return;
    for (const char* value : {"Name", "VISAName", "LU", "BoardNumber"}) {
      auto was = before.find(value);
      auto is = now.find(value);
      const bool same = (was == before.end()) == (is == now.end()) &&
                        (was == before.end() || was->second == is->second);
      if (!same) found->second.written_at[value] = step_number;
    }
  }

  // As it entered the store: its main values are those it came with, but for a VISA name
  // validation filled in.
  bool as_entered(const std::string& key) const {
    auto found = entered.find(key);
    if (found == entered.end() || found->second.made) return false;
    EntryImage now = main_values(key);
    EntryImage then = found->second.values;
    if (then.count("VISAName") == 0 || then.at("VISAName") == "t") {
      now.erase("VISAName");
      then.erase("VISAName");
    }
    return now == then;
  }

  // The row the host shows for an entry: its two names as the module reads them.
  std::string row_of(const std::string& key) const {
    const std::string visa_name = visa ? text(key, "VISAName", 32) : "";
    const std::string name = text(key, "Name", 32);
    std::string row = visa_name.empty() || visa_name == "n/a" ? "n/a" : " " + visa_name;
    return row + "\t" + (name.empty() ? "n/a" : name);
  }

  // The entry states the library was told, from its call log.
  void absorb_calls() {
    for (const std::string& call : store.calls_of("set_entry_state")) {
      const size_t open = call.find('(');
      const size_t comma = call.find(", ");
      const size_t last = call.rfind(", ");
      require(open != std::string::npos && comma != std::string::npos && last > comma);
      state[canonical(call.substr(open + 1, comma - open - 1))] =
          std::atoi(call.c_str() + last + 2);
    }
    store.clear_calls();
  }

  // --- Start-up ----------------------------------------------------------------------------
  void set_up_world() {
    fake.registry.put_string(kRoot, "BaseDir", "C:\\Suite");
    fake.registry.put_dword(kRoot, "QuorraVisaPresent", visa ? 1 : 0);
    fake.registry.put_string(kNiKey, "CurrentVersion", "2.1");
    fake.libraries.add_file_library(kTarnexPath, FakeUtilityLibrary::as_library());
    brisel::fakes::FakeEnumeration& enumeration =
        brisel::fakes::install_fake_enumeration(fake.libraries);

    // Each board 0 to 4 absent, declared, enumerated or both; two to four detected.
    unsigned kinds[kBoards];
    int detected = 0;
    for (unsigned& kind : kinds) {
      kind = input.pick(4);
      if (kind != 0) ++detected;
    }
    for (int board = 0; detected < 2; ++board) {
      if (kinds[board] == 0) {
        kinds[board] = 2;
        ++detected;
      }
    }
    for (int board = kBoards - 1; detected > 4; --board) {
      if (kinds[board] != 0) {
        kinds[board] = 0;
        --detected;
      }
    }
    for (int board = 0; board < kBoards; ++board) {
      if (kinds[board] & 1) {
        fake.profile.put(kIniPath, "CfgNi488", "GPIB" + std::to_string(board), "yes");
      }
      if (kinds[board] & 2) enumeration.boards.push_back(board);
      if (kinds[board] != 0) present.insert(board);
    }

    for (unsigned n = input.pick(3); n > 0; --n) {
      const unsigned choice = input.byte();
      const int number = static_cast<int>((choice / 3) % 3);
      // Each value once: the record is a set.
      const std::string name = "gpib" + std::to_string(number);
      const std::string visa_name = "GPIB" + std::to_string(number);
      if (choice % 3 == 0 && others.names.count(name) == 0) others.names.insert(name);
      if (choice % 3 == 1 && others.visa_names.count(visa_name) == 0) {
        others.visa_names.insert(visa_name);
      }
      const int unit = brisel::kFirstLogicalUnit + number;
      if (choice % 3 == 2 && others.units.count(unit) == 0) others.units.insert(unit);
    }
    if (tracing()) {
      trace("world: VISA %s, boards", visa ? "installed" : "not installed");
      for (int board = 0; board < kBoards; ++board) {
        static const char* const kKinds[] = {"absent", "declared", "enumerated", "both"};
        trace(" %d %s", board, kKinds[kinds[board]]);
      }
      trace("; others hold");
      for (const std::string& name : others.names) trace(" %s", name.c_str());
      for (const std::string& name : others.visa_names) trace(" %s", name.c_str());
      for (int unit : others.units) trace(" %d", unit);
      trace("\n");
    }
    for (unsigned n = input.pick(7); n > 0; --n) {
      trace("stored entry:");
      store_values(store, store.add_entry({}), some_entry(input));
    }
  }

  void start_up() {
    trace("fresh start-up\n");
    if (app) brisel::detach_application(*app);
    app.reset();
    fake.reload();
    store.names.clear();
    store.visa_names.clear();
    store.logical_units.clear();
    // The other interfaces take theirs first.
    for (const std::string& name : others.names) store.names.insert(name);
    for (const std::string& name : others.visa_names) store.visa_names.insert(name);
    for (int unit : others.units) store.logical_units.insert(unit);

    app = std::make_unique<brisel::CPluginApp>(context());
    require(brisel::attach_application(*app));  // at least two boards are detected
    brisel::register_callbacks(context(), &callbacks);
    lines.clear();
    known.clear();
    copied.clear();
    state.clear();
    validated.clear();
    created.clear();
    kept = {};
    host_released_held = false;
    store.clear_calls();
    entered.clear();
    for (const std::string& key : stored_keys()) entered_now(key, false);

    // What the entries validated so far hold, to tell a conflict from a fault.
    Held earlier = others;
    std::set<int> boards_held;
    for (const std::string& key : stored_keys()) {
      const bool conflict = earlier.names.count(text(key, "Name", 32)) != 0 ||
                            (visa && earlier.visa_names.count(text(key, "VISAName", 32)) != 0) ||
                            earlier.units.count(number(key, "LU", -1)) != 0 ||
                            boards_held.count(board_of(key)) != 0;
      validate(key);
      if (written.count(key) != 0 && validated[key] != 1) require(conflict);
      if (validated[key] == 1) {
        earlier.names.insert(text(key, "Name", 32));
        earlier.visa_names.insert(text(key, "VISAName", 32));
        earlier.units.insert(number(key, "LU", -1));
        boards_held.insert(board_of(key));
      }
    }
    written.clear();
  }

  // --- The host's list -----------------------------------------------------------------------
  void host_add(const char* row, EntryHandle handle) {
    require(terminated(row, brisel::kInterfaceRowSize));
    const std::string key = handle != nullptr ? entry_handle_key(handle) : "(null)";
    handed.push_back({row, key});
    lines.push_back({row, key});
    known.insert(key);
  }

  // The host finds the line by its text alone; of two lines with one text it takes the
  // entry's own, which a host cannot tell from the other (the README names the limit).
  void host_remove(const char* row) {
    require(terminated(row, brisel::kInterfaceRowSize));
    auto chosen = lines.end();
    for (auto line = lines.begin(); line != lines.end(); ++line) {
      if (line->text != row) continue;
      if (chosen == lines.end() || line->key == open_key) chosen = line;
    }
    if (chosen == lines.end()) {
      unmatched_remove = true;
      return;
    }
    lines.erase(chosen);
  }

  void forget_lines_of(const std::string& key) {
    for (auto line = lines.begin(); line != lines.end();) {
      line = line->key == key ? lines.erase(line) : line + 1;
    }
    known.erase(key);
  }

  // --- Checks ----------------------------------------------------------------------------
  // Every box shown since the counts given is documented.
  void check_boxes(size_t host_boxes_before) {
    const auto& boxes = fake.user.boxes;
    for (size_t i = host_boxes_before; i < boxes.size(); ++i) {
      require(boxes[i].owner == nullptr);
      require(documented(kHostBoxes, boxes[i].caption, boxes[i].text, boxes[i].style));
    }
  }
  void check_dialog_boxes(const FakeDialogView& dialog, size_t before) {
    for (size_t i = before; i < dialog.boxes.size(); ++i) {
      const FakeDialogView::Box& box = dialog.boxes[i];
      require(documented(kDialogBoxes, box.caption, box.text, box.style));
    }
  }

  // 2. The reservation record holds exactly the accepted entries' values (but those of the
  // entry open with its values released), the other interfaces' and what the host kept.
  void check_reservations() {
    if (host_released_held) return;
    Held held = others;
    for (const std::string& name : kept.names) held.names.insert(name);
    for (const std::string& name : kept.visa_names) held.visa_names.insert(name);
    for (int unit : kept.units) held.units.insert(unit);
    for (const std::string& key : stored_keys()) {
      if (!accepted(key) || (open_released && key == open_key)) continue;
      const std::string name = text(key, "Name", 32);
      const std::string visa_name = text(key, "VISAName", 32);
      const int unit = number(key, "LU", -1);
      require(!name.empty() && unit != -1);  // an accepted entry has both
      held.names.insert(name);
      if (!visa_name.empty()) held.visa_names.insert(visa_name);
      held.units.insert(unit);
    }
    for (const std::string& name : held.names) require(held.names.count(name) == 1);
    for (int unit : held.units) require(held.units.count(unit) == 1);
    require(std::set<std::string>(held.names.begin(), held.names.end()) == store.names);
    require(std::set<int>(held.units.begin(), held.units.end()) == store.logical_units);
    if (visa) {
      for (const std::string& name : held.visa_names) require(held.visa_names.count(name) == 1);
      require(std::set<std::string>(held.visa_names.begin(), held.visa_names.end()) ==
              store.visa_names);
    }
  }

  // 3. One line per entry the host knows, with its row; none for anything else; a line the
  // module handed is for an entry it accepted or created, or the one it was committing.
  void check_lines() {
    require(!unmatched_remove);
    std::map<std::string, int> count;
    for (const Line& line : lines) {
      require(store.has_entry(line.key) && known.count(line.key) != 0);
      require(line.text == row_of(line.key));
      ++count[line.key];
    }
    for (const std::string& key : known) require(count[key] == 1);
    for (const std::string& key : stored_keys()) {
      require(known.count(key) != 0 || copied.count(key) != 0);
    }
    for (const Line& line : handed) {
      require(accepted(line.key) || (step == Step::kUpdate && line.key == open_key));
    }
  }

  // Rejected by validation in this load and not accepted since.
  bool rejected(const std::string& key) const {
    auto found = state.find(key);
    return store.has_entry(key) && validated.count(key) != 0 && found != state.end() &&
           found->second == 0;
  }

  // 1. At most one accepted entry per board; a board counts as configured exactly when one
  // holds it or a rejected entry names it, as the add operation shows the boards.
  void check_boards() {
    std::map<int, int> holders;
    std::set<int> named;
    for (const std::string& key : stored_keys()) {
      if (rejected(key) && board_reading(key)) named.insert(*board_reading(key));
      if (!accepted(key)) continue;
      const int board = board_of(key);
      require(present.count(board) != 0);
      require(++holders[board] == 1);
    }
    for (int board : named) holders[board];
    const std::set<int> free = boards_add_offers();
    for (int board : present) require((holders.count(board) != 0) == (free.count(board) == 0));
    for (int board : free) require(present.count(board) != 0);
  }

  // The boards the add operation offers, the user cancelling whatever it shows; it changes
  // nothing.
  std::set<int> boards_add_offers() {
    const size_t boxes_before = fake.user.boxes.size();
    const StoreImage image = store_image(store);
    const std::set<std::string> names = store.names;
    const std::set<int> units = store.logical_units;
    const std::set<std::string> visa_names = store.visa_names;
    const size_t line_count = lines.size();
    fake.dialogs.scripts.clear();
    fake.dialogs.runs.clear();
    brisel::dialog_add_interface_entry(context(), nullptr, 0);
    absorb_calls();

    std::set<int> boards;
    auto board_number = [](const std::string& name) {
      require(name.compare(0, 4, "GPIB") == 0 && name.size() > 4);
      return std::atoi(name.c_str() + 4);
    };
    if (fake.dialogs.runs.empty()) {
      require(fake.user.boxes.size() == boxes_before + 1);
      require(fake.user.boxes.back().caption ==
              "Found  GPIB\tGPIB Using NI-488.2 Interfaces Already Configured");
    } else {
      require(fake.dialogs.runs.size() == 1);
      FakeDialogView& view = *fake.dialogs.runs[0].view;
      if (fake.dialogs.runs[0].template_id == brisel::kBoardSelectTemplate) {
        for (const std::string& item : view.items(brisel::kIdSelectBoardList)) {
          boards.insert(board_number(item));
        }
        require(boards.size() > 1);
      } else {
        require(fake.dialogs.runs[0].template_id == brisel::kConfigDialogTemplate);
        boards.insert(board_number(view.text(brisel::kIdConfigBoard)));
      }
    }
    check_boxes(boxes_before);
    fake.user.boxes.resize(boxes_before);
    fake.dialogs.runs.clear();
    require(store_image(store) == image && store.names == names && store.logical_units == units &&
            store.visa_names == visa_names && lines.size() == line_count);
    return boards;
  }

  void check_all(size_t boxes_before) {
    absorb_calls();
    check_boxes(boxes_before);
    check_reservations();
    check_lines();
    check_boards();
    check_fresh_start_up();
  }

  // 6. A second module and library over a copy of the store, every entry validated in key
  // order, accept what the session holds as accepted (as the second library's entry states
  // show it); the store is the same, so is the board its BoardNumber names. The check rests,
  // as check 2 does, once the host released values another interface holds.
  void check_fresh_start_up() {
    if (host_released_held) return;
    brisel::fakes::EntryFixture next(visa);
    for (int board : present) next.add_board(board);
    next.store.int_reading = store.int_reading;
    next.store.store = store.store;
    next.store.names.insert(others.names.begin(), others.names.end());
    next.store.visa_names.insert(others.visa_names.begin(), others.visa_names.end());
    next.store.logical_units.insert(others.units.begin(), others.units.end());
    const std::vector<std::string> keys = stored_keys();  // in key order
    for (const std::string& key : keys) {
      brisel::valid_existing_interface_entry(next.context(), key.c_str());
    }
    for (const std::string& key : keys) {
      if (!accepted(key) || accepted_by(next.store, key)) continue;
      trace("the next start-up does not accept %s\n", key.c_str());
      for (const auto& box : next.fake.user.boxes) {
        trace("  next start-up: %s\n", box.caption.c_str());
      }
      require(lost_to_an_entry_as_stored(key, keys, next.store));
    }
  }

  // The limit the README names: the store held the entry and another before it in key order
  // that shares its board, name, VISA name or unit; that one is as it entered the store and
  // not accepted in the session (rejected for a conflict with a third entry that has since
  // gone or been renamed, or never validated: copied in), and the module neither created the
  // entry after it nor wrote the value they share.
  // Its values are compared as the next start-up holds them (validation may have filled a
  // missing VISA name).
  static bool accepted_by(const FakeUtilityLibrary& library, const std::string& key) {
    const EntryHandle handle = library.handle(key);
    return handle != nullptr && entry_handle_active(handle) == 1;
  }

  bool lost_to_an_entry_as_stored(const std::string& key, const std::vector<std::string>& keys,
                                  FakeUtilityLibrary& next) {
    auto next_text = [&](const std::string& k, const char* value) {
      return next.text(k, value).substr(0, 31);
    };
    const Entered& mine = entered.at(key);
    for (const std::string& other : keys) {
      if (other == key) break;  // only those before it
      if (!accepted_by(next, other) || accepted(other) || !as_entered(other)) continue;
      const Entered& theirs = entered.at(other);
      // Created, or for a name or unit written, by the module once it had seen the other
      // entry: the module's doing.
      const bool created_after = mine.made && mine.at >= theirs.validated_at;
      auto written_after = [&](const char* value) {
        auto written = mine.written_at.find(value);
        return written != mine.written_at.end() && written->second >= theirs.validated_at;
      };
      const std::string visa_name = text(key, "VISAName", 32);
      // The other stores no VISA name: the next start-up's validation fills in the lowest
      // free one, which the session may have given this entry; no stored value foretells it.
      const bool visa_name_filled_then = visa && !visa_name.empty() &&
                                         text(other, "VISAName", 32).empty() &&
                                         visa_name == next_text(other, "VISAName");
      if (visa_name_filled_then) {
        trace("  it loses its VISA name to %s, which had none\n", other.c_str());
        return true;
      }
      if (created_after) continue;
      const bool shares_board = board_of(other) == board_of(key);
      const bool shares_name =
          text(key, "Name", 32) == next_text(other, "Name") && !written_after("Name");
      const bool shares_visa_name = visa && !visa_name.empty() &&
                                    visa_name == next_text(other, "VISAName") &&
                                    !written_after("VISAName");
      const int unit = number(key, "LU", -1);
      const bool shares_unit =
          unit != -1 && unit == next.get_entry_int(other.c_str(), "LU", -1) && !written_after("LU");
      if (shares_board || shares_name || shares_visa_name || shares_unit) {
        trace("  it loses to %s, stored so before the session\n", other.c_str());
        return true;
      }
    }
    return false;
  }

  // --- 4. What each operation may change in the store -------------------------------------
  // Validation fills a missing VISA name and type while VISA is installed and rewrites the
  // two export values; nothing else.
  void check_validation_changes(const StoreImage& before, const std::string& key) {
    const StoreImage after = store_image(store);
    require(after.size() == before.size());
    for (const auto& [k, values] : before) {
      require(after.count(k) != 0);
      if (k != key) {
        require(after.at(k) == values);
        continue;
      }
      const EntryImage& now = after.at(k);
      std::set<std::string> names;
      for (const auto& value : values) names.insert(value.first);
      for (const auto& value : now) names.insert(value.first);
      for (const std::string& name : names) {
        auto was = values.find(name);
        auto is = now.find(name);
        const bool same = (was == values.end()) == (is == now.end()) &&
                          (was == values.end() || was->second == is->second);
        if (same) continue;
        const bool was_missing = was == values.end() || was->second == "t";
        if (name == "VISAName") {
          require(visa && was_missing && is != now.end() && is->second.compare(0, 5, "tGPIB") == 0);
        } else if (name == "VISAIntfType") {
          require(visa && was_missing && is != now.end() && is->second == "tGPIB");
        } else if (name == "EnableExport") {
          require(is != now.end() && is->second.size() >= 3 && is->second[0] == 'b' &&
                  is->second.find(',') == is->second.size() - 1);
        } else {
          require(name == "EnablePassportMapping" && is == now.end());
        }
      }
    }
  }

  // Keys other than those named stay as they were; the driver registration may be written
  // again with its own texts; new keys only where allowed.
  void check_others_unchanged(const StoreImage& before, const std::set<std::string>& changing,
                              bool new_keys) {
    const StoreImage after = store_image(store);
    for (const auto& [key, values] : before) {
      if (changing.count(key) != 0) continue;
      require(after.count(key) != 0);
      if (key == kAliases && after.at(key) != values) {
        require(after.at(key) == EntryImage{{"nigpib", "tnigpib"}});
      } else if (key == kParams && after.at(key) != values) {
        require(after.at(key) == EntryImage{{"nigpib", std::string("t") + kParamsText}});
      } else {
        require(after.at(key) == values);
      }
    }
    if (!new_keys) {
      for (const auto& entry : after) require(before.count(entry.first) != 0);
    }
  }

  // --- Operations ---------------------------------------------------------------------------
  void validate(const std::string& handed_key) {
    const std::string key = canonical(handed_key);
    const StoreImage before = store_image(store);
    const int answer = brisel::valid_existing_interface_entry(context(), handed_key.c_str());
    trace("validate %s: %d\n", handed_key.c_str(), answer);
    require(answer == 0 || answer == 1);
    absorb_calls();
    require(state.count(key) != 0 && state[key] == answer);
    require(store.handle(key) != nullptr && entry_handle_active(store.handle(key)) == answer);
    check_validation_changes(before, key);
    validated[key] = answer;
    // A VISA name validation filled in is the module's writing.
    note_written(key, main_values_in(before, key), main_values(key));
    if (entered.count(key) != 0) {
      entered[key].validated_at = std::min(entered[key].validated_at, step_number);
    }
    // The host shows what it validated, with the stored values as they are now.
    if (known.count(key) == 0) lines.push_back({row_of(key), key});
    for (Line& line : lines) {
      if (line.key == key) line.text = row_of(key);
    }
    known.insert(key);
    copied.erase(key);
  }

  std::string some_key(bool with_unknown) {
    std::vector<std::string> keys = stored_keys();
    if (with_unknown) keys.push_back("Intf99");
    if (keys.empty()) return "";
    const unsigned choice = input.byte();
    std::string key = keys[choice % keys.size()];
    if ((choice / keys.size()) % 4 == 3) {
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
  }

  void remove(const std::string& handed_key, int release) {
    const std::string key = canonical(handed_key);
    const StoreImage before = store_image(store);
    const bool stored = store.has_entry(key);
    const bool held = accepted(key);
    const bool never_seen = stored && validated.count(key) == 0 && created.count(key) == 0;
    Held values;
    if (stored) {
      values.names.insert(text(key, "Name", 32));
      values.visa_names.insert(text(key, "VISAName", 32));
      values.units.insert(number(key, "LU", -1));
    }
    if (never_seen && release != 0) {
      // The host's flag decides for an entry this load never saw: what it frees may be held.
      for (const std::string& other : stored_keys()) {
        if (other == key || !accepted(other)) continue;
        if (values.names.count(text(other, "Name", 32)) != 0 ||
            (visa && values.visa_names.count(text(other, "VISAName", 32)) != 0) ||
            values.units.count(number(other, "LU", -1)) != 0) {
          host_released_held = true;
        }
      }
      for (const std::string& name : values.names) {
        if (others.names.count(name) != 0 || kept.names.count(name) != 0) {
          host_released_held = true;
        }
      }
      for (int unit : values.units) {
        if (others.units.count(unit) != 0 || kept.units.count(unit) != 0) {
          host_released_held = true;
        }
      }
      if (visa) {
        for (const std::string& name : values.visa_names) {
          if (others.visa_names.count(name) != 0 || kept.visa_names.count(name) != 0) {
            host_released_held = true;
          }
        }
      }
    }
    trace("delete %s, release %d (%s)\n", handed_key.c_str(), release,
          !stored      ? "unknown"
          : held       ? "accepted"
          : never_seen ? "never validated"
                       : "rejected");
    bool digits = false;
    const std::optional<int> board = stored ? board_reading(key, &digits) : std::nullopt;
    const int answer = brisel::delete_interface_entry(context(), handed_key.c_str(), release);
    require(answer == (board && digits && present.count(*board) != 0 ? 1 : 0));
    require(!store.has_entry(key));
    check_others_unchanged(before, {key}, false);
    if (held && release == 0) {
      // The host asked to keep them: they stay reserved, held by the host's choice.
      for (const std::string& name : values.names) kept.names.insert(name);
      for (const std::string& name : values.visa_names) {
        if (!name.empty()) kept.visa_names.insert(name);
      }
      for (int unit : values.units) kept.units.insert(unit);
    }
    forget_lines_of(key);
    copied.erase(key);
    absorb_calls();
    state.erase(key);
    validated.erase(key);
    created.erase(key);
    entered.erase(key);
  }

  void auto_configure() {
    const StoreImage before = store_image(store);
    trace("automatic configuration\n");
    require(brisel::auto_configure_interfaces(context()) == 0);
    absorb_calls();
    check_others_unchanged(before, {}, true);
    for (const Line& line : handed) {
      require(store.has_entry(line.key) && before.count(line.key) == 0);
      created.insert(line.key);
      written.insert(line.key);
      entered_now(line.key, true);
    }
  }

  // An entry copied into the store by another program: this load never sees it validated.
  void copy_in() {
    const std::string key = "Copy" + std::to_string(++copies);
    trace("another program stores %s:", key.c_str());
    store_values(store, key, some_entry(input));
    copied.insert(key);
    entered_now(key, false);
  }

  // --- The dialogs ---------------------------------------------------------------------------
  struct DialogRun {
    bool update = false;
    bool active_at_open = false;
    std::string key;  // update: the entry; add: found after the commit
    StoreImage before;
    Shown opened, committed;
    bool defaults = false;
    bool committed_by_ok = false;
    bool unreadable = false;
    int board_before = 0;  // update: the board the stored BoardNumber named at the opening
    std::map<std::string, int> numbers_before;  // update: the library's readings then
  };

  static Shown shown(FakeDialogView& dialog) { return brisel::fuzz::dialog_values(dialog); }

  // Inside an open dialog nothing is stored, the host hears nothing, and the reservations
  // are as the session left them, less the open entry's own.
  void check_open_dialog(FakeDialogView& dialog, DialogRun& run, size_t host_boxes,
                         size_t dialog_boxes) {
    absorb_calls();
    check_boxes(host_boxes);
    check_dialog_boxes(dialog, dialog_boxes);
    require(store_image(store) == run.before);
    require(handed.empty() && !unmatched_remove);
    check_reservations();
  }

  void drive_board_selection(FakeDialogView& dialog) {
    const unsigned action = input.byte();
    trace("  board selection %u of", action);
    for (const std::string& item : dialog.items(brisel::kIdSelectBoardList)) {
      trace(" %s", item.c_str());
    }
    trace("\n");
    if ((action / 20) % 2 == 1) dialog.click(brisel::kIdSelectHelp);
    const int item = static_cast<int>((action / 5) % 4);
    switch (action % 5) {
      case 0:
        dialog.select(brisel::kIdSelectBoardList, item);
        dialog.click(brisel::kIdOk);
        break;
      case 1:
        dialog.select(brisel::kIdSelectBoardList, item);
        dialog.press_enter();
        break;
      case 2:
        dialog.double_click(brisel::kIdSelectBoardList, item);
        break;
      case 3:
        dialog.click(brisel::kIdCancel);
        break;
      default:
        dialog.press_escape();
        break;
    }
  }

  void drive_configuration(FakeDialogView& dialog, DialogRun& run) {
    run.opened = shown(dialog);
    for (const FakeDialogView::Box& box : dialog.boxes) {
      if (box.caption == "GPIB Using NI-488.2 - Interface Cannot Be Read") run.unreadable = true;
    }
    if (!run.update) check_chosen_values_free(run.opened, Shown(), "");
    if (run.update) {
      // 7. It shows the board and unit validation reads; a board it cannot show makes the
      // entry unreadable, never another board.
      const std::optional<int> board = board_reading(run.key);
      if (board && (*board < 0 || *board > 9)) require(run.unreadable);
      if (!run.unreadable) {
        require(run.opened.board == "GPIB" + std::to_string(board.value_or(0)));
        require(std::atoi(run.opened.unit.c_str()) == number(run.key, "LU", -1));
      }
    }
    if (run.update) {
      open_key = run.key;
      open_released = run.active_at_open && !run.unreadable;
    }
    size_t host_boxes = fake.user.boxes.size();
    size_t dialog_boxes = 0;
    check_open_dialog(dialog, run, host_boxes, dialog_boxes);
    for (int action = 0; action < 16 && !dialog.ended() && !input.done(); ++action) {
      const unsigned choice = input.byte();
      const unsigned detail = choice / 10;
      if (tracing()) {
        const Shown now = shown(dialog);
        trace("  [%s %s %s %s bus %s] action %u:%u\n", now.board.c_str(), now.name.c_str(),
              now.visa_name.c_str(), now.unit.c_str(), now.bus_address.c_str(), choice % 10,
              detail);
      }
      switch (choice % 10) {
        case 0: {
          const char* name = kTypedNames[detail % std::size(kTypedNames)];
          if (name != nullptr) {
            dialog.type(brisel::kIdConfigName, name);
          } else if (detail % 2 == 0) {
            dialog.type(brisel::kIdConfigName, kLongName);  // cut at the field's limit
          } else {
            dialog.set_text(brisel::kIdConfigName, kLongName.c_str());  // set by a program
          }
          break;
        }
        case 1: {
          static const int kBars[] = {brisel::kIdConfigLogicalUnitArrows,
                                      brisel::kIdConfigBusAddressArrows,
                                      brisel::kIdConfigVisaArrows};
          const int bar = kBars[detail % 3];
          const int code = (detail / 3) % 2 == 0 ? 0 : 1;  // SB_LINEUP, SB_LINEDOWN
          const Shown before = shown(dialog);
          for (unsigned n = (detail / 6) % 4 + 1; n > 0; --n) dialog.arrow(bar, code);
          check_chosen_values_free(shown(dialog), before, run.key);
          break;
        }
        case 2:
          if (dialog.click(brisel::kIdConfigDefaults)) {
            run.defaults = true;
            check_chosen_values_free(shown(dialog), Shown(), run.key);
          }
          break;
        case 3:
          dialog.click(brisel::kIdConfigHelp);
          break;
        case 4:
          if (detail % 2 == 0) {
            dialog.click(brisel::kIdConfigSystemController);
          } else {
            dialog.click_label("System Controller");
          }
          break;
        case 5:
        case 6:
        case 9: {
          const Shown at_ok = shown(dialog);
          if (choice % 10 == 9) store.failing_creates = 1;  // the library refuses a creation
          if (choice % 10 == 6) {
            dialog.press_enter();
          } else {
            dialog.click(brisel::kIdConfigOk);
          }
          store.failing_creates = 0;
          if (dialog.ended()) {
            require(dialog.result() == brisel::kIdOk);
            run.committed = at_ok;
            run.committed_by_ok = true;
          }
          break;
        }
        case 7:
          dialog.click(brisel::kIdCancel);
          break;
        default:
          dialog.press_escape();
          break;
      }
      if (!dialog.ended()) check_open_dialog(dialog, run, host_boxes, dialog_boxes);
    }
  }

  // A unit or VISA name the module chose (by an arrow, or Defaults for the names too) is
  // neither reserved nor stored by an entry rejected in this load other than the open one.
  void check_chosen_values_free(const Shown& now, const Shown& before, const std::string& open) {
    std::set<std::string> names, visa_names;
    std::set<int> units;
    for (const std::string& key : stored_keys()) {
      if (!rejected(key) || strcasecmp(key.c_str(), open.c_str()) == 0) continue;
      names.insert(text(key, "Name", 32));
      visa_names.insert(text(key, "VISAName", 32));
      units.insert(number(key, "LU", -1));
    }
    // -1 stands for a missing unit: never reserved, and OK refuses it.
    if (now.unit != before.unit && std::atoi(now.unit.c_str()) != -1) {
      const int unit = std::atoi(now.unit.c_str());
      require(units.count(unit) == 0 && store.logical_units.count(unit) == 0);
    }
    if (visa && now.visa_name != before.visa_name) {
      require(visa_names.count(now.visa_name) == 0 && store.visa_names.count(now.visa_name) == 0);
    }
    if (before.name.empty() && !now.name.empty()) {
      require(names.count(now.name) == 0 && store.names.count(now.name) == 0);
    }
  }

  // The commit stored exactly what the dialog showed at OK, carried the rest, cut nothing.
  void check_committed(DialogRun& run, const std::string& key) {
    const Shown& s = run.committed;
    const EntryImage empty;
    const EntryImage& was = run.before.count(key) != 0 ? run.before.at(key) : empty;
    // The library's reading of a value at the opening (its reading may not be atoi's).
    auto was_number = [&](const char* value, int dflt) {
      auto found = run.numbers_before.find(value);
      return found == run.numbers_before.end() ? dflt : found->second;
    };
    require(store.text(key, "Name") == s.name);
    require(number(key, "LU", -1) == std::atoi(s.unit.c_str()));
    require("GPIB" + std::to_string(board_of(key)) == s.board);
    require(number(key, "BusAddress", 31) == std::atoi(s.bus_address.c_str()));
    require(number(key, "SystemController", 1) == (s.system_controller != 0 ? 1 : 0));
    require(store.text(key, "Interface") == "nigpib");
    require(store.bytes(key, "EnableExport").size() == 1);
    require(!store.has_value(key, "EnablePassportMapping"));
    if (visa) {
      require(store.text(key, "VISAName") == s.visa_name);
      require(store.text(key, "VISAIntfType") == "GPIB");
    } else {
      auto visa_was = was.find("VISAName");
      require(visa_was == was.end() ? !store.has_value(key, "VISAName")
                                    : store.has_value(key, "VISAName") &&
                                          "t" + store.text(key, "VISAName") == visa_was->second);
    }
    const bool carried = run.update && !run.defaults;
    const int ren = carried ? (was_number("StartWithRENTrue", 1) != 0 ? 1 : 0) : 1;
    require(number(key, "StartWithRENTrue", 1) == ren);
    require(number(key, "IopenTimeout", 10000) ==
            (carried ? was_number("IopenTimeout", 10000) : 10000));
    require(number(key, "IrqLoopDelay", 30) == (carried ? was_number("IrqLoopDelay", 30) : 30));
    if (run.update) {
      // Values the user left as they opened are stored as they were.
      auto was_text = [&](const char* value) {
        auto found = was.find(value);
        return found == was.end() ? std::string() : found->second.substr(1);
      };
      require(board_of(key) == run.board_before);
      if (s.name == run.opened.name) require(store.text(key, "Name") == was_text("Name"));
      if (visa && s.visa_name == run.opened.visa_name) {
        require(store.text(key, "VISAName") == was_text("VISAName"));
      }
      if (s.unit == run.opened.unit) require(number(key, "LU", -1) == was_number("LU", -1));
    }
  }

  void dialog_step(bool update) {
    const size_t boxes_before = fake.user.boxes.size();
    DialogRun run;
    run.update = update;
    if (update) {
      std::vector<std::string> keys;
      for (const std::string& key : stored_keys()) {
        if (known.count(key) != 0 && store.handle(key) != nullptr) keys.push_back(key);
      }
      if (keys.empty()) return;
      run.key = keys[input.pick(static_cast<unsigned>(keys.size()))];
      run.active_at_open = entry_handle_active(store.handle(run.key)) != 0;
      run.board_before = board_of(run.key);
      for (const auto& [value, dflt] : std::map<std::string, int>{{"StartWithRENTrue", 1},
                                                                  {"IopenTimeout", 10000},
                                                                  {"IrqLoopDelay", 30},
                                                                  {"LU", -1}}) {
        run.numbers_before[value] = number(run.key, value.c_str(), dflt);
      }
      step = Step::kUpdate;
    }
    const int flags = static_cast<int>(input.pick(4));
    trace("%s %s, flags %d\n", update ? "update" : "add", run.key.c_str(), flags);
    run.before = store_image(store);
    fake.dialogs.scripts.clear();
    fake.dialogs.runs.clear();
    // One script for whichever dialog comes: the board selection, then the configuration.
    for (int n = 0; n < 2; ++n) {
      fake.dialogs.scripts.push_back([this, &run](FakeDialogView& dialog) {
        if (dialog.caption() == "Select GPIB Board to Configure") {
          drive_board_selection(dialog);
        } else {
          drive_configuration(dialog, run);
        }
      });
    }
    if (update) {
      brisel::dialog_update_interface_entry(context(), nullptr, flags, store.handle(run.key));
    } else {
      brisel::dialog_add_interface_entry(context(), nullptr, flags);
    }
    fake.dialogs.scripts.clear();
    fake.dialogs.runs.clear();
    absorb_calls();
    open_released = false;

    if (!run.committed_by_ok) {
      require(store_image(store) == run.before);
      require(handed.empty());
      open_key.clear();
      step = Step::kOther;
      return;
    }
    if (update) {
      check_others_unchanged(run.before, {run.key}, false);
      check_committed(run, run.key);
      note_written(run.key, main_values_in(run.before, run.key), main_values(run.key));
      if (accepted(run.key)) {
        written.insert(run.key);
      } else {
        // OK checked the names and the unit, so only the board, which the dialog cannot
        // change, can still keep the entry rejected; validation's warning says so.
        require(!run.active_at_open && fake.user.boxes.size() > boxes_before);
        const std::string& caption = fake.user.boxes.back().caption;
        require(matches("%s - BoardNumber %d not found", caption.c_str()) ||
                matches("%s - BoardNumber %d already configured", caption.c_str()));
      }
      // Open while the checks run: the line replaced is this entry's.
      step = Step::kUpdate;
    } else {
      check_others_unchanged(run.before, {}, true);
      std::vector<std::string> made;
      for (const std::string& key : stored_keys()) {
        if (run.before.count(key) == 0) made.push_back(key);
      }
      require(made.size() == 1);
      require(handed.size() == 1 && handed[0].key == made[0]);
      check_committed(run, made[0]);
      created.insert(made[0]);
      written.insert(made[0]);
      entered_now(made[0], true);
    }
  }

  // --- One step -----------------------------------------------------------------------------
  void run_step() {
    const size_t boxes_before = fake.user.boxes.size();
    handed.clear();
    unmatched_remove = false;
    step = Step::kOther;
    open_key.clear();
    switch (input.pick(7)) {
      case 0: {
        const std::string key = some_key(false);
        if (!key.empty()) validate(key);
        break;
      }
      case 1:
        auto_configure();
        break;
      case 2: {
        const std::string key = some_key(true);
        const int release = static_cast<int>(input.pick(2));
        if (!key.empty()) remove(key, release);
        break;
      }
      case 3:
        dialog_step(false);
        break;
      case 4:
        dialog_step(true);
        break;
      case 5:
        start_up();
        break;
      default:
        copy_in();
        break;
    }
    check_all(boxes_before);
    // Keep the records bounded over long sessions.
    if (fake.user.boxes.size() > 64) fake.user.boxes.clear();
  }
};

extern "C" int BRISEL_CDECL host_add_interface_line(const char* row, EntryHandle handle) {
  trace("  host: add line \"%s\"\n", row);
  g_session->host_add(row, handle);
  return 1;
}

extern "C" int BRISEL_CDECL host_remove_interface_line(const char* row) {
  trace("  host: remove line \"%s\"\n", row);
  g_session->host_remove(row);
  return 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  const unsigned world = input.byte();
  Session session(input, world % 2 == 1);
  session.store.int_reading =
      (world / 2) % 2 == 1 ? brisel::fakes::IntReading::tarnex32 : brisel::fakes::IntReading::fake;
  g_session = &session;
  session.callbacks = {&host_add_interface_line, &host_remove_interface_line};
  session.set_up_world();
  const size_t boxes_before = session.fake.user.boxes.size();
  session.start_up();
  session.check_all(boxes_before);
  for (int step = 0; step < 48 && !input.done(); ++step) {
    ++session.step_number;
    session.run_step();
  }
  if (session.app) brisel::detach_application(*session.app);
  g_session = nullptr;
  return 0;
}
