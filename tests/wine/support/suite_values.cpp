/*
 * Reads and writes named values below HKEY_LOCAL_MACHINE, opening and closing the key within each
 * call. Writers create a missing key, whereas readers leave the registry unchanged and return an
 * empty optional. The setters at the end only fix the key and value names, so they reach a scratch
 * registry only if HKLM has been redirected beforehand.
 */
#include "suite_values.h"

#include <vector>

namespace brisel_wine {
namespace {

// Owns one registry key handle and closes it on destruction; a null handle means the key could not
// be opened or created.
class Key {
 public:
  Key(const std::string& path, bool create) {
    // Creating also opens a key that already exists, with its values kept, and makes missing
    // parents on the way.
    LONG result = create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0,
                                           KEY_ALL_ACCESS, nullptr, &key_, nullptr)
                         : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_);
    if (result != ERROR_SUCCESS) key_ = nullptr;
  }
  ~Key() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

bool create_key(const std::string& path) {
  return Key(path, true).get() != nullptr;
}

bool key_exists(const std::string& path) {
  return Key(path, false).get() != nullptr;
}

bool set_string(const std::string& path, const char* name, const std::string& text) {
  Key key(path, true);
  // The size includes the terminating NUL, as REG_SZ data requires: "2.0" is stored as 4 bytes.
  return key.get() != nullptr &&
         RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

bool set_dword(const std::string& path, const char* name, DWORD value) {
  Key key(path, true);
  return key.get() != nullptr &&
         RegSetValueExA(key.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value) == ERROR_SUCCESS;
}

std::optional<std::string> read_string(const std::string& path, const char* name) {
  Key key(path, false);
  if (key.get() == nullptr) return std::nullopt;
  DWORD size = 0;
  // The first query passes no buffer and only learns the size in bytes.
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The extra zero byte ends the text even when the stored value has no terminator of its own. The
  // string returned stops at the first NUL.
  std::vector<char> data(size + 1, '\0');
  if (RegQueryValueExA(key.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(data.data()),
                       &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::string(data.data());
}

std::optional<DWORD> read_dword(const std::string& path, const char* name) {
  Key key(path, false);
  if (key.get() == nullptr) return std::nullopt;
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  // The buffer has room for 4 bytes, so longer data fails the query, and shorter or equal data of
  // another type is turned away by the type check.
  if (RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD) {
    return std::nullopt;
  }
  return value;
}

bool set_base_directory(const std::string& directory, const std::string& root) {
  return set_string(root, "BaseDir", directory);
}

bool set_visa_present(DWORD value, const std::string& root) {
  return set_dword(root, "QuorraVisaPresent", value);
}

bool set_ni_version(const std::string& version) {
  return set_string(kNiKey, "CurrentVersion", version);
}

bool set_simulated_boards(const std::string& boards) {
  return set_string(kNiKey, "SimulatedBoards", boards);
}

bool set_simulated_answer(DWORD answer) {
  return set_dword(kNiKey, "SimulatedAnswer", answer);
}

}  // namespace brisel_wine
