// Thin helpers over the Windows registry for the store: every key is opened under
// HKEY_LOCAL_MACHINE (whatever that is redirected to) and closed by its owner.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarnex {

// Owns one open registry key.
class Key {
 public:
  Key() = default;
  ~Key() { reset(); }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  HKEY get() const { return handle_; }
  HKEY* out() {
    reset();
    return &handle_;
  }
  void reset() {
    if (handle_ != nullptr) RegCloseKey(handle_);
    handle_ = nullptr;
  }

 private:
  HKEY handle_ = nullptr;
};

struct StoredValue {
  DWORD type = REG_NONE;
  std::vector<unsigned char> data;
};

enum class Created { new_key, existing_key, failed };

bool open_key(const std::string& path, REGSAM access, Key& key);
Created create_key(const std::string& path, Key& key);
bool key_exists(const std::string& path);

// Reads a whole value, however long it is (up to a sane limit); false when missing.
bool read_value(HKEY key, const char* name, StoredValue& value);

// The text of a REG_SZ or REG_EXPAND_SZ value up to its first NUL; false for other types.
bool value_text(const StoredValue& value, std::string& text);

// Names of the direct subkeys of key.
std::vector<std::string> subkey_names(HKEY key);

// Deletes every value and every subkey of key, leaving the key itself.
bool clear_key(HKEY key);

// Deletes subkey of parent with everything below it.
bool delete_key_tree(HKEY parent, const char* subkey);

}  // namespace tarnex
