#include "entries_store.h"

#include <algorithm>
#include <cctype>

#include "contract/entry_naming.h"
#include "contract/host_contract.h"
#include "entries/entry_defaults.h"
#include "entries/entry_schema.h"

namespace brisel_wine {
namespace {

// Null stands for every failure to open, so callers can't tell a missing key from a refused one. A
// key that does open belongs to the caller, who must close it.
HKEY open_key(const std::string& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, &key) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

// Key order of the store: case-insensitive, runs of digits compared as numbers.
bool key_order(const std::string& a, const std::string& b) {
  size_t i = 0;
  size_t j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char ca = static_cast<unsigned char>(a[i]);
    const unsigned char cb = static_cast<unsigned char>(b[j]);
    // Both runs are consumed whole, so i and j may drift apart: for intf2 and intf10 the letters
    // match, then 2 is compared with 10. Equal numbers such as 07 and 7 let the comparison go on
    // behind the runs.
    if (std::isdigit(ca) && std::isdigit(cb)) {
      unsigned long na = 0;
      unsigned long nb = 0;
      while (i < a.size() && std::isdigit(static_cast<unsigned char>(a[i])))
        na = na * 10 + (a[i++] - '0');
      while (j < b.size() && std::isdigit(static_cast<unsigned char>(b[j])))
        nb = nb * 10 + (b[j++] - '0');
      if (na != nb) return na < nb;
      continue;
    }
    const int la = std::tolower(ca);
    const int lb = std::tolower(cb);
    if (la != lb) return la < lb;
    ++i;
    ++j;
  }
  // One name has run out here, and the one with less left sorts first. Names that differ only in
  // case or leading zeros tie.
  return a.size() - i < b.size() - j;
}

}  // namespace

std::string entry_path(const std::string& key) {
  return std::string(kInterfacesKey) + "\\" + key;
}

std::string RawValue::text() const {
  std::string all(data.begin(), data.end());
  return all.substr(0, all.find('\0'));
}

RawValue read_raw_value(const std::string& path, const char* name) {
  RawValue value;
  HKEY key = open_key(path, KEY_QUERY_VALUE);
  if (key == nullptr) return value;
  DWORD size = 0;
  // The first query passes no buffer and only learns the size; the second fetches the bytes. Both
  // must succeed for found to be true.
  if (RegQueryValueExA(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.data.resize(size);
    value.found = RegQueryValueExA(key, name, nullptr, &value.type, value.data.data(), &size) ==
                  ERROR_SUCCESS;
    value.data.resize(size);
  }
  RegCloseKey(key);
  return value;
}

std::vector<std::string> value_names(const std::string& path) {
  std::vector<std::string> names;
  HKEY key = open_key(path, KEY_QUERY_VALUE);
  if (key == nullptr) return names;
  for (DWORD index = 0;; ++index) {
    char name[256];
    // The call overwrites length with the name's length without its NUL, so the buffer size has to
    // be set again for each index.
    DWORD length = sizeof name;
    if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, length);
  }
  RegCloseKey(key);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> stored_entry_keys() {
  std::vector<std::string> keys;
  HKEY key = open_key(kInterfacesKey, KEY_ENUMERATE_SUB_KEYS);
  if (key == nullptr) return keys;
  for (DWORD index = 0;; ++index) {
    char name[256];
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    keys.emplace_back(name, length);
  }
  RegCloseKey(key);
  std::sort(keys.begin(), keys.end(), key_order);
  return keys;
}

EntryTexts default_entry_texts(int number, int lu, int board) {
  brisel::InterfaceRecord record = {};
  brisel::fill_default_settings(record);
  record.logicalUnit = lu;
  record.boardNumber = board;
  EntryTexts texts;
  for (const brisel::EntryValue& value : brisel::kEntryValues) {
    const std::string value_name = value.name;
    std::string text;
    if (value_name == brisel::kNameValue) {
      text = brisel::kNamePrefix + std::to_string(number);
    } else if (value_name == brisel::kVisaNameValue) {
      text = brisel::kVisaPrefix + std::to_string(number);
    } else if (value_name == brisel::kVisaIntfTypeValue) {
      text = brisel::kVisaInterfaceType;
    } else if (value.kind == brisel::ValueKind::kDriverName) {
      text = brisel::kDriverName;
    } else {
      text = std::to_string(record.*value.number);
    }
    texts.emplace_back(value_name, text);
  }
  return texts;
}

EntryTexts without(EntryTexts texts, const std::string& name) {
  texts.erase(std::remove_if(texts.begin(), texts.end(),
                             [&](const auto& text) { return text.first == name; }),
              texts.end());
  return texts;
}

EntryTexts with(EntryTexts texts, const std::string& name, const std::string& text) {
  // A name already present keeps its place in the list; the caller's own list is untouched because
  // texts is a copy.
  for (auto& entry : texts) {
    if (entry.first == name) {
      entry.second = text;
      return texts;
    }
  }
  texts.emplace_back(name, text);
  return texts;
}

bool write_stored_entry(const std::string& key_name, const EntryTexts& texts) {
  HKEY key = nullptr;
  // An existing key is opened rather than emptied, so values that texts doesn't name survive.
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, entry_path(key_name).c_str(), 0, nullptr, 0,
                      KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  bool ok = true;
  for (const auto& text : texts) {
    // After the first failure the remaining values are skipped, while those already written stay.
    // The size counts the NUL, so "GPIB" is stored as 5 bytes.
    ok = ok && RegSetValueExA(key, text.first.c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.second.c_str()),
                              static_cast<DWORD>(text.second.size() + 1)) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return ok;
}

bool write_binary_value(const std::string& path, const char* name,
                        const std::vector<unsigned char>& bytes) {
  HKEY key = open_key(path, KEY_SET_VALUE);
  if (key == nullptr) return false;
  const bool ok = RegSetValueExA(key, name, 0, REG_BINARY, bytes.data(),
                                 static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool delete_value(const std::string& path, const char* name) {
  HKEY key = open_key(path, KEY_SET_VALUE);
  if (key == nullptr) return false;
  const bool ok = RegDeleteValueA(key, name) == ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

bool remove_stored_entries() {
  const LONG result = RegDeleteTreeA(HKEY_LOCAL_MACHINE, kInterfacesKey);
  // A tree that is already absent counts as removed, so cleanup also succeeds before anything was
  // written.
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

}  // namespace brisel_wine
