// One table of what a configuration utility library answers, for the fake and tarnex32.dll:
// run natively against the fake in both its configurations
// (utility_library_conformance_test.cpp) and under Wine against tarnex32.dll
// (tests/wine/utility_library_conformance_test.cpp).
//
// Each case makes a few calls through a filled 172-byte table, by the contract's own byte
// offsets, on a library that starts empty, and shows what came back as text. The fake gives
// tarnex32.dll's answer by default, in both its configurations. Where the contract leaves
// the answer to the library and another answer is possible, the case names the fake's option
// that gives the other answer (the fake's options of the same name), and the answer under
// it; the module's tests choose an option where their point is the module under the other
// answer (the integer reading: integer_reading_test.cpp).
//
// Standard C++ only besides the contract header, so that both builds compile it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "contract/binary_interface.h"

namespace brisel::conformance {

// The calls of a filled table, each by its slot's literal byte offset: slot index
// (offset - 4) / 4.
class Slots {
 public:
  explicit Slots(const UtilityEntryTable& table) : table_(table) {}

  int create_interface_entry(char* key) const { return at<int(BRISEL_CDECL*)(char*)>(8)(key); }
  int lu_is_available(int lu) const { return at<LuSlot>(24)(lu); }
  int reserve_lu(int lu) const { return at<LuSlot>(28)(lu); }
  int release_lu(int lu) const { return at<LuSlot>(32)(lu); }
  int name_is_available(const char* name) const { return at<TextSlot>(36)(name); }
  int reserve_name(const char* name) const { return at<TextSlot>(40)(name); }
  int release_name(const char* name) const { return at<TextSlot>(44)(name); }
  int visa_name_is_available(const char* name) const { return at<TextSlot>(48)(name); }
  int reserve_visa_name(const char* name) const { return at<TextSlot>(52)(name); }
  int release_visa_name(const char* name) const { return at<TextSlot>(56)(name); }
  void* set_entry_state(const char* key, const char* driver, int state) const {
    return at<void*(BRISEL_CDECL*)(const char*, const char*, int)>(60)(key, driver, state);
  }
  int remove_entry(const char* key) const { return at<TextSlot>(64)(key); }
  int purge_entry(const char* key) const { return at<TextSlot>(72)(key); }
  int get_entry_int(const char* key, const char* value, int dflt) const {
    return at<int(BRISEL_CDECL*)(const char*, const char*, int)>(84)(key, value, dflt);
  }
  int get_entry_string(const char* key, const char* value, const char* dflt, char* buffer,
                       int size) const {
    return at<int(BRISEL_CDECL*)(const char*, const char*, const char*, char*, int)>(88)(
        key, value, dflt, buffer, size);
  }
  int set_entry_string(const char* key, const char* value, const char* text) const {
    return at<int(BRISEL_CDECL*)(const char*, const char*, const char*)>(92)(key, value, text);
  }
  int visa_config_available(void* handle) const {
    return at<int(BRISEL_CDECL*)(void*)>(108)(handle);
  }
  int sync_visa_entry(int zero, const char* key) const {
    return at<int(BRISEL_CDECL*)(int, const char*)>(116)(zero, key);
  }
  int name_is_valid(const char* name) const { return at<TextSlot>(124)(name); }
  int set_entry_value(const char* key, const char* value, int type, const void* data,
                      int size) const {
    return at<int(BRISEL_CDECL*)(const char*, const char*, int, const void*, int)>(164)(
        key, value, type, data, size);
  }

 private:
  using LuSlot = int(BRISEL_CDECL*)(int);
  using TextSlot = int(BRISEL_CDECL*)(const char*);
  template <typename Function>
  Function at(int byte_offset) const {
    return reinterpret_cast<Function>(table_.slots[(byte_offset - 4) / 4]);
  }
  const UtilityEntryTable& table_;
};

// What the contract leaves to the library, if anything: the fake's option that gives the
// case's other answer.
enum class Left {
  nothing,       // the contract fixes the answer: one for every stand-in
  library,       // left to the library, but every stand-in answers alike
  int_reading,   // IntReading::fake: how get_entry_int reads what is not plain decimal text
  new_keys,      // NewKeys::from_Intf1: the keys create_interface_entry makes
  value_names,   // ValueNames::exact_case: whether value names compare regardless of case
  text_results,  // TextResults::length: what get_entry_string answers
  writes,        // Writes::any: which writes the store takes
  handles,       // Handles::any_key: the handle records set_entry_state answers
  reservations,  // Reservations::always_one: what the reservation slots answer
  visa,          // visa_config_answer = 1, sync_visa_answer = 0: the VISA slots' answers
};

struct Case {
  const char* label;
  Left left;
  std::function<std::string(const Slots&)> run;
  const char* tarnex32;  // tarnex32.dll's answer, and the fake's by default
  const char* other;     // the fake's answer under the option of left (tarnex32 for none)
};

namespace cases {

inline Case fixed(const char* label, std::function<std::string(const Slots&)> run,
                  const char* answer) {
  return Case{label, Left::nothing, std::move(run), answer, answer};
}
// Left to the library; every stand-in answers alike.
inline Case alike(const char* label, std::function<std::string(const Slots&)> run,
                  const char* answer) {
  return Case{label, Left::library, std::move(run), answer, answer};
}
// Left to the library: tarnex32.dll's answer, and the other under the option of left.
inline Case left(Left option, const char* label, std::function<std::string(const Slots&)> run,
                 const char* tarnex32, const char* other) {
  return Case{label, option, std::move(run), tarnex32, other};
}
inline Case reading(const char* label, std::function<std::string(const Slots&)> run,
                    const char* other, const char* tarnex32) {
  return left(Left::int_reading, label, std::move(run), tarnex32, other);
}

// A new entry's key; "(no NUL)" when the 20-byte buffer holds none, "(failed)" on answer 0.
inline std::string new_entry(const Slots& slots) {
  char key[20];
  std::memset(key, 'x', sizeof key);
  if (slots.create_interface_entry(key) == 0) return "(failed)";
  if (std::memchr(key, '\0', sizeof key) == nullptr) return "(no NUL)";
  return key;
}

inline std::string number(int value) {
  return std::to_string(value);
}

// The active flag of a host's entry record, at byte offset 32.
inline int32_t active_flag(const void* handle) {
  int32_t flag = 0;
  std::memcpy(&flag, static_cast<const char*>(handle) + 32, sizeof flag);
  return flag;
}

// get_entry_int of "LU" stored as the text.
inline std::function<std::string(const Slots&)> int_of_text(std::string text, int dflt) {
  return [text, dflt](const Slots& slots) {
    const std::string key = new_entry(slots);
    slots.set_entry_string(key.c_str(), "LU", text.c_str());
    return number(slots.get_entry_int(key.c_str(), "LU", dflt));
  };
}

// get_entry_int of "EnableExport" stored with set_entry_value, type 3.
inline std::function<std::string(const Slots&)> int_of_bytes(std::vector<uint8_t> bytes, int dflt) {
  return [bytes, dflt](const Slots& slots) {
    const std::string key = new_entry(slots);
    slots.set_entry_value(key.c_str(), "EnableExport", 3, bytes.data(),
                          static_cast<int>(bytes.size()));
    return number(slots.get_entry_int(key.c_str(), "EnableExport", dflt));
  };
}

// get_entry_string of "Name" (stored as the text; not stored when null) into an 80-byte
// buffer of '#' with the size given: the text read, "(no NUL)" when none lies within size,
// and " (overrun)" when a byte at or past size changed. With answer, the slot's result.
inline std::function<std::string(const Slots&)> text_read(const char* stored, const char* dflt,
                                                          int size, bool answer = false) {
  const std::string text = stored == nullptr ? "" : stored;
  const bool has_text = stored != nullptr;
  return [text, has_text, dflt, size, answer](const Slots& slots) {
    const std::string key = new_entry(slots);
    if (has_text) slots.set_entry_string(key.c_str(), "Name", text.c_str());
    char buffer[80];
    std::memset(buffer, '#', sizeof buffer);
    const int result = slots.get_entry_string(key.c_str(), "Name", dflt, buffer, size);
    if (answer) return number(result);
    std::string shown;
    if (size > 0) {
      shown = std::memchr(buffer, '\0', static_cast<std::size_t>(size)) != nullptr
                  ? std::string(buffer)
                  : std::string("(no NUL)");
    }
    for (int i = std::max(size, 0); i < static_cast<int>(sizeof buffer); ++i) {
      if (buffer[i] != '#') return shown + " (overrun)";
    }
    return shown;
  };
}

inline std::function<std::string(const Slots&)> name_valid(std::string name) {
  return [name](const Slots& slots) { return number(slots.name_is_valid(name.c_str()) != 0); };
}

}  // namespace cases

inline const std::vector<Case>& utility_library_cases() {
  using namespace cases;
  static const std::string k31(31, 'x');
  static const std::string k32(32, 'x');
  static const std::string k300(300, 'n');
  static const char kParams[] =
      "LU,Name,Interface,NotUsed,BusAddress,BoardNumber,SystemController,StartWithRENTrue,"
      "IopenTimeout,IrqLoopDelay";
  static const std::vector<Case> kCases = {
      // --- get_entry_int: decimal text as the module stores it ------------------------------
      fixed("int: \"32\"", int_of_text("32", -99), "32"),
      fixed("int: \"-7\"", int_of_text("-7", -99), "-7"),
      fixed("int: \"0\"", int_of_text("0", -99), "0"),
      fixed("int: \"2147483647\"", int_of_text("2147483647", -99), "2147483647"),
      fixed("int: \"-2147483648\"", int_of_text("-2147483648", -99), "-2147483648"),
      fixed("int: \"257\"", int_of_text("257", -99), "257"),
      fixed("int: an empty text is missing", int_of_text("", -99), "-99"),
      fixed(
          "int: a missing value gives the default",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            return number(slots.get_entry_int(key.c_str(), "BusAddress", 31));
          },
          "31"),
      fixed(
          "int: a key that is not stored gives the default",
          [](const Slots& slots) { return number(slots.get_entry_int("NoSuchKey", "LU", -1)); },
          "-1"),
      // --- get_entry_int: other texts, the library's reading ------------------------------
      reading("int: \"  -7\" (leading blanks)", int_of_text("  -7", -99), "-7", "-7"),
      reading("int: \"\\t34\" (leading TAB)", int_of_text("\t34", -99), "34", "34"),
      reading("int: \"\\n5\" (leading new line)", int_of_text("\n5", -99), "5", "-99"),
      reading("int: \"+5\"", int_of_text("+5", -99), "5", "5"),
      reading("int: \"12abc\"", int_of_text("12abc", -99), "12", "12"),
      reading("int: \"040\"", int_of_text("040", -99), "40", "40"),
      reading("int: \"0x20\"", int_of_text("0x20", -99), "0", "0"),
      reading("int: \"abc\"", int_of_text("abc", -99), "0", "-99"),
      reading("int: \"-\"", int_of_text("-", -99), "0", "-99"),
      reading("int: \"2147483648\"", int_of_text("2147483648", -99), "2147483647", "-99"),
      reading("int: \"-2147483649\"", int_of_text("-2147483649", -99), "-2147483648", "-99"),
      reading("int: \"99999999999999\"", int_of_text("99999999999999", -99), "2147483647", "-99"),
      reading("int: one stored byte 200", int_of_bytes({200}, -99), "200", "200"),
      reading("int: one stored byte 1", int_of_bytes({1}, -99), "1", "1"),
      reading("int: two stored bytes 01 02", int_of_bytes({1, 2}, -99), "513", "-99"),
      reading("int: four stored bytes 01 00 00 00", int_of_bytes({1, 0, 0, 0}, -99), "1", "-99"),
      left(
          Left::value_names, "int: value names differ in case (\"LU\" stored, \"lu\" read)",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "LU", "32");
            return number(slots.get_entry_int(key.c_str(), "lu", -99));
          },
          "32", "-99"),

      // --- get_entry_string: texts and buffer sizes ----------------------------------------
      fixed("text: size 64 holds it whole", text_read("abcdefghij", "", 64), "abcdefghij"),
      fixed("text: size 11 holds it whole", text_read("abcdefghij", "", 11), "abcdefghij"),
      fixed("text: size 10 cuts one", text_read("abcdefghij", "", 10), "abcdefghi"),
      fixed("text: size 5", text_read("abcdefghij", "", 5), "abcd"),
      fixed("text: size 1 holds the NUL only", text_read("abcdefghij", "", 1), ""),
      fixed("text: size 0 writes nothing", text_read("abcdefghij", "", 0), ""),
      fixed("text: size -5 writes nothing", text_read("abcdefghij", "", -5), ""),
      fixed("text: missing gives the default", text_read(nullptr, "dflt", 64), "dflt"),
      fixed("text: the default is cut too", text_read(nullptr, "default", 4), "def"),
      fixed("text: an empty text reads empty", text_read("", "dflt", 64), ""),
      fixed(
          "text: the last text written",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "Name", "gpib0");
            slots.set_entry_string(key.c_str(), "Name", "gpib7");
            char buffer[16] = {};
            slots.get_entry_string(key.c_str(), "Name", "", buffer, sizeof buffer);
            return std::string(buffer);
          },
          "gpib7"),
      alike("text: a null default", text_read(nullptr, nullptr, 8), ""),
      alike(
          "text: a binary value reads as missing",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            const uint8_t one = 1;
            slots.set_entry_value(key.c_str(), "Name", 3, &one, 1);
            char buffer[16];
            std::memset(buffer, '#', sizeof buffer);
            slots.get_entry_string(key.c_str(), "Name", "dflt", buffer, sizeof buffer);
            return std::string(buffer);
          },
          "dflt"),
      left(Left::text_results, "text: the result for a stored text",
           text_read("abcdefghij", "", 64, true), "1", "10"),
      left(Left::text_results, "text: the result for a cut text",
           text_read("abcdefghij", "", 5, true), "1", "4"),
      left(Left::text_results, "text: the result for the default",
           text_read(nullptr, "dflt", 64, true), "0", "4"),
      alike(
          "text: the result for a null buffer",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "Name", "gpib0");
            return number(slots.get_entry_string(key.c_str(), "Name", "", nullptr, 16));
          },
          "0"),

      // --- set_entry_value: one byte, clearing ---------------------------------------------
      fixed(
          "value: no data and size 0 clear it (result, then the integer)",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            const uint8_t one = 1;
            slots.set_entry_value(key.c_str(), "EnablePassportMapping", 3, &one, 1);
            const int result =
                slots.set_entry_value(key.c_str(), "EnablePassportMapping", 3, nullptr, 0);
            return number(result) + " " +
                   number(slots.get_entry_int(key.c_str(), "EnablePassportMapping", -1));
          },
          "1 -1"),
      alike(
          "value: clearing a value that is not there",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            return number(slots.set_entry_value(key.c_str(), "Absent", 3, nullptr, 0));
          },
          "1"),
      left(
          Left::writes, "value: no data for size 1 (result, then the integer)",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            const uint8_t one = 1;
            slots.set_entry_value(key.c_str(), "EnableExport", 3, &one, 1);
            const int result = slots.set_entry_value(key.c_str(), "EnableExport", 3, nullptr, 1);
            return number(result) + " " +
                   number(slots.get_entry_int(key.c_str(), "EnableExport", -1));
          },
          "0 1", "1 -1"),
      left(
          Left::writes, "value: a type code other than 3 (result, then the integer)",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            const uint8_t x = 'x';
            const int result = slots.set_entry_value(key.c_str(), "EnableExport", 1, &x, 1);
            return number(result) + " " +
                   number(slots.get_entry_int(key.c_str(), "EnableExport", -1));
          },
          "0 -1", "1 120"),
      alike(
          "value: a byte written over a text",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "EnableExport", "32");
            const uint8_t seven = 7;
            slots.set_entry_value(key.c_str(), "EnableExport", 3, &seven, 1);
            return number(slots.get_entry_int(key.c_str(), "EnableExport", -1));
          },
          "7"),

      // --- Entries: creation, removal, the fixed keys --------------------------------------
      left(
          Left::new_keys, "entry: the first key made",
          [](const Slots& slots) { return new_entry(slots); }, "intf0", "Intf1"),
      fixed(
          "entry: two creations make two keys",
          [](const Slots& slots) {
            const std::string first = new_entry(slots);
            const std::string second = new_entry(slots);
            return std::string(first != second ? "distinct" : "the same");
          },
          "distinct"),
      fixed("entry: a new entry holds no values", text_read(nullptr, "", 64), ""),
      fixed(
          "entry: entries hold their values apart",
          [](const Slots& slots) {
            const std::string first = new_entry(slots);
            const std::string second = new_entry(slots);
            slots.set_entry_string(first.c_str(), "Name", "gpib0");
            char buffer[16] = {};
            slots.get_entry_string(second.c_str(), "Name", "", buffer, sizeof buffer);
            return std::string(buffer) + "|";
          },
          "|"),
      fixed(
          "entry: purge, then remove: gone (results, then the integer)",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "LU", "32");
            const int purged = slots.purge_entry(key.c_str());
            const int removed = slots.remove_entry(key.c_str());
            return number(purged) + " " + number(removed) + " " +
                   number(slots.get_entry_int(key.c_str(), "LU", -1));
          },
          "1 1 -1"),
      fixed(
          "entry: purge alone takes the values",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "Name", "gpib0");
            slots.purge_entry(key.c_str());
            char buffer[16] = {};
            slots.get_entry_string(key.c_str(), "Name", "", buffer, sizeof buffer);
            return std::string(buffer) + "|";
          },
          "|"),
      alike(
          "entry: purge and remove of a key not stored",
          [](const Slots& slots) {
            return number(slots.purge_entry("NoSuchKey")) + " " +
                   number(slots.remove_entry("NoSuchKey"));
          },
          "0 0"),
      left(
          Left::writes, "entry: a write after removal",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.purge_entry(key.c_str());
            slots.remove_entry(key.c_str());
            return number(slots.set_entry_string(key.c_str(), "Name", "ghost"));
          },
          "0", "1"),
      fixed(
          "entry: \"Aliases\" takes the driver's alias",
          [](const Slots& slots) {
            const int result = slots.set_entry_string("Aliases", "nigpib", "nigpib");
            char buffer[16] = {};
            slots.get_entry_string("Aliases", "nigpib", "", buffer, sizeof buffer);
            return number(result) + " " + buffer;
          },
          "1 nigpib"),
      fixed(
          "entry: \"PARAMS\" takes the parameter list whole",
          [](const Slots& slots) {
            slots.set_entry_string("PARAMS", "nigpib", kParams);
            char buffer[200] = {};
            slots.get_entry_string("PARAMS", "nigpib", "", buffer, sizeof buffer);
            const std::string read(buffer);
            return read == kParams ? std::string("whole") : read;
          },
          "whole"),

      // --- Handles: set_entry_state ---------------------------------------------------------
      fixed(
          "handle: state 1, the key first and the flag set",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            void* handle = slots.set_entry_state(key.c_str(), "nigpib", 1);
            if (handle == nullptr) return std::string("null");
            return std::string(static_cast<const char*>(handle) == key ? "key" : "other key") +
                   " " + number(active_flag(handle));
          },
          "key 1"),
      fixed(
          "handle: state 0, the same record with the flag clear",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            void* handle = slots.set_entry_state(key.c_str(), "nigpib", 1);
            void* again = slots.set_entry_state(key.c_str(), "nigpib", 0);
            if (again == nullptr) return std::string("null");
            return std::string(again == handle ? "same" : "other") + " " +
                   number(active_flag(again));
          },
          "same 0"),
      fixed(
          "handle: its text serves as the key",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            void* handle = slots.set_entry_state(key.c_str(), "nigpib", 0);
            if (handle == nullptr) return std::string("null");
            void* again = slots.set_entry_state(static_cast<const char*>(handle), "nigpib", 1);
            return std::string(again == handle ? "same" : "other") + " " +
                   number(active_flag(handle));
          },
          "same 1"),
      left(
          Left::handles, "handle: a key that is not stored",
          [](const Slots& slots) {
            return std::string(
                slots.set_entry_state("NoSuchKey", "nigpib", 1) == nullptr ? "null" : "record");
          },
          "null", "record"),
      left(
          Left::handles, "handle: state 2",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            void* handle = slots.set_entry_state(key.c_str(), "nigpib", 2);
            return handle == nullptr ? std::string("null") : number(active_flag(handle));
          },
          "1", "0"),
      left(
          Left::handles, "handle: the flag after purge and remove",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            void* handle = slots.set_entry_state(key.c_str(), "nigpib", 1);
            slots.purge_entry(key.c_str());
            slots.remove_entry(key.c_str());
            return handle == nullptr ? std::string("null") : number(active_flag(handle));
          },
          "0", "1"),

      // --- Reservations ------------------------------------------------------------------
      fixed(
          "reservation: a ZERN name free, reserved, released",
          [](const Slots& slots) {
            std::string seen = number(slots.name_is_available("gpib0"));
            slots.reserve_name("gpib0");
            seen += " " + number(slots.name_is_available("gpib0"));
            slots.release_name("gpib0");
            return seen + " " + number(slots.name_is_available("gpib0"));
          },
          "1 0 1"),
      fixed(
          "reservation: a VISA name free, reserved, released",
          [](const Slots& slots) {
            std::string seen = number(slots.visa_name_is_available("GPIB0"));
            slots.reserve_visa_name("GPIB0");
            seen += " " + number(slots.visa_name_is_available("GPIB0"));
            slots.release_visa_name("GPIB0");
            return seen + " " + number(slots.visa_name_is_available("GPIB0"));
          },
          "1 0 1"),
      fixed(
          "reservation: a logical unit free, reserved, released; its neighbour stays free",
          [](const Slots& slots) {
            std::string seen = number(slots.lu_is_available(32));
            slots.reserve_lu(32);
            seen +=
                " " + number(slots.lu_is_available(32)) + " " + number(slots.lu_is_available(33));
            slots.release_lu(32);
            return seen + " " + number(slots.lu_is_available(32));
          },
          "1 0 1 1"),
      fixed(
          "reservation: negative logical units count too",
          [](const Slots& slots) {
            slots.reserve_lu(-7);
            slots.reserve_lu(INT32_MIN);
            return number(slots.lu_is_available(-7)) + " " +
                   number(slots.lu_is_available(INT32_MIN));
          },
          "0 0"),
      fixed(
          "reservation: names compare case-sensitively",
          [](const Slots& slots) {
            slots.reserve_name("gpib0");
            return number(slots.name_is_available("GPIB0"));
          },
          "1"),
      fixed(
          "reservation: ZERN and VISA names are apart",
          [](const Slots& slots) {
            slots.reserve_name("gpib0");
            slots.reserve_visa_name("GPIB0");
            return number(slots.visa_name_is_available("gpib0")) + " " +
                   number(slots.name_is_available("GPIB0"));
          },
          "1 1"),
      fixed(
          "reservation: reserved twice, free after one release",
          [](const Slots& slots) {
            slots.reserve_name("gpib0");
            slots.reserve_name("gpib0");
            slots.release_name("gpib0");
            return number(slots.name_is_available("gpib0"));
          },
          "1"),
      left(
          Left::reservations, "reservation: results of reserve and of releasing what is free",
          [](const Slots& slots) {
            return number(slots.reserve_name("gpib0")) + " " + number(slots.release_name("gpib9")) +
                   " " + number(slots.reserve_lu(32)) + " " + number(slots.release_lu(99));
          },
          "1 0 1 0", "1 1 1 1"),
      left(
          Left::reservations, "reservation: an empty name, free and then reserved",
          [](const Slots& slots) {
            std::string seen = number(slots.name_is_available(""));
            slots.reserve_name("");
            return seen + " " + number(slots.name_is_available(""));
          },
          "0 0", "1 0"),
      left(
          Left::reservations, "reservation: a name of 300 characters, free and then reserved",
          [](const Slots& slots) {
            std::string seen = number(slots.name_is_available(k300.c_str()));
            slots.reserve_name(k300.c_str());
            return seen + " " + number(slots.name_is_available(k300.c_str()));
          },
          "0 0", "1 0"),

      // --- name_is_valid: the library's rule, the same in every stand-in --------------------
      alike("name: gpib0", name_valid("gpib0"), "1"),
      alike("name: G", name_valid("G"), "1"),
      alike("name: a1b2c3", name_valid("a1b2c3"), "1"),
      alike("name: G1b2", name_valid("G1b2"), "1"),
      alike("name: 31 characters", name_valid(k31), "1"),
      alike("name: 32 characters", name_valid(k32), "0"),
      alike("name: empty", name_valid(""), "0"),
      alike("name: 0gpib (a digit first)", name_valid("0gpib"), "0"),
      alike("name: gpib_0", name_valid("gpib_0"), "0"),
      alike("name: gpib 0", name_valid("gpib 0"), "0"),
      alike("name: gpib-0", name_valid("gpib-0"), "0"),
      alike("name: a letter beyond ASCII first", name_valid("\xe9t"), "0"),
      alike(
          "name: null",
          [](const Slots& slots) { return number(slots.name_is_valid(nullptr) != 0); }, "0"),

      // --- The VISA slots ----------------------------------------------------------------
      left(
          Left::visa, "visa: configuration available without a VISA name",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            return number(
                slots.visa_config_available(slots.set_entry_state(key.c_str(), "nigpib", 1)));
          },
          "0", "1"),
      left(
          Left::visa, "visa: configuration available with VISA name n/a",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "VISAName", "n/a");
            return number(
                slots.visa_config_available(slots.set_entry_state(key.c_str(), "nigpib", 1)));
          },
          "0", "1"),
      alike(
          "visa: configuration available with VISA name GPIB0",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            slots.set_entry_string(key.c_str(), "VISAName", "GPIB0");
            return number(
                slots.visa_config_available(slots.set_entry_state(key.c_str(), "nigpib", 1)));
          },
          "1"),
      left(
          Left::visa, "visa: the result of sync_visa_entry",
          [](const Slots& slots) {
            const std::string key = new_entry(slots);
            return number(slots.sync_visa_entry(0, key.c_str()));
          },
          "1", "0"),
  };
  return kCases;
}

}  // namespace brisel::conformance
