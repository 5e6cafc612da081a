/*
 * Opens, creates, reads, lists and deletes registry keys for the store. Callers pass paths below
 * the machine root and receive the open key in a Key, which closes it. Emptying and deleting share
 * one path: clear_key hands each subkey to delete_key_tree, which works from the deepest key
 * upwards.
 */
#include "registry_io.h"

namespace tarnex {

namespace {

// Values larger than this are not read: no entry value of the store comes near it.
constexpr DWORD kMaxValueSize = 1 << 20;
// Room for the 255 characters a key name may have, and the NUL.
constexpr DWORD kMaxNameSize = 256;

std::vector<std::string> value_names(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[16384];
    DWORD length = sizeof name;
    LONG status = RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

}  // namespace

bool open_key(const std::string& path, REGSAM access, Key& key) {
  return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, key.out()) == ERROR_SUCCESS;
}

Created create_key(const std::string& path, Key& key) {
  DWORD disposition = 0;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, key.out(), &disposition) != ERROR_SUCCESS) {
    return Created::failed;
  }
  // The registry itself reports whether the key is new, in the same call that makes it, so two
  // callers cannot both be told they created it.
  return disposition == REG_CREATED_NEW_KEY ? Created::new_key : Created::existing_key;
}

bool key_exists(const std::string& path) {
  Key key;
  return open_key(path, KEY_QUERY_VALUE, key);
}

bool read_value(HKEY key, const char* name, StoredValue& value) {
  // The value may change between the size query and the read: try a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      return false;
    }
    if (size > kMaxValueSize) return false;
    // The extra byte keeps the buffer non-empty for a value of size 0, because a null data pointer
    // would only query the size. The resize below drops it.
    value.data.assign(size + 1, 0);
    DWORD read = size;
    LONG status = RegQueryValueExA(key, name, nullptr, &type, value.data.data(), &read);
    // The value grew after the size query, so the next attempt asks for the size again.
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return false;
    value.type = type;
    value.data.resize(read);
    return true;
  }
  return false;
}

bool value_text(const StoredValue& value, std::string& text) {
  if (value.type != REG_SZ && value.type != REG_EXPAND_SZ) return false;
  const char* begin = reinterpret_cast<const char*>(value.data.data());
  // Registry text may lack a closing NUL, so the stored size bounds the scan as well.
  std::size_t length = 0;
  while (length < value.data.size() && begin[length] != '\0') ++length;
  text.assign(begin, length);
  return true;
}

std::vector<std::string> subkey_names(HKEY key) {
  std::vector<std::string> names;
  for (DWORD index = 0;; ++index) {
    char name[kMaxNameSize];
    DWORD length = sizeof name;
    LONG status = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) break;
    names.emplace_back(name, length);
  }
  return names;
}

bool clear_key(HKEY key) {
  // Each deletion stands to the left of && so that it still runs after an earlier one has failed.
  bool ok = true;
  // Collect first: deleting while enumerating shifts the indices.
  for (const std::string& name : subkey_names(key)) ok = delete_key_tree(key, name.c_str()) && ok;
  for (const std::string& name : value_names(key)) {
    ok = RegDeleteValueA(key, name.c_str()) == ERROR_SUCCESS && ok;
  }
  return ok;
}

bool delete_key_tree(HKEY parent, const char* subkey) {
  Key key;
  if (RegOpenKeyExA(parent, subkey, 0, KEY_ALL_ACCESS, key.out()) != ERROR_SUCCESS) return false;
  // Results are ignored here because a subkey that survives makes the final RegDeleteKeyA fail,
  // which reports the problem.
  for (const std::string& name : subkey_names(key.get())) delete_key_tree(key.get(), name.c_str());
  // Closed first, since a deleted key lingers until its last handle is closed.
  key.reset();
  return RegDeleteKeyA(parent, subkey) == ERROR_SUCCESS;
}

}  // namespace tarnex
