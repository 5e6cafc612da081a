// Registry seam: keys under HKEY_LOCAL_MACHINE, with the semantics of the Win32 calls.
#pragma once

#include <cstdint>

namespace brisel {

class Registry {
 public:
  using Key = void*;
  virtual ~Registry() = default;

  // RegOpenKeyA / RegCreateKeyA on a path relative to HKEY_LOCAL_MACHINE.
  virtual bool open_key(const char* path, Key* key) = 0;
  virtual bool create_key(const char* path, Key* key) = 0;
  virtual void close_key(Key key) = 0;

  enum class Query { ok, missing, too_large };

  // RegQueryValueExA: *size holds the buffer size on entry and the number of bytes
  // stored on success. Fails when the value is missing, or does not fit (too_large).
  // The data is copied as stored: a text need not end with a NUL.
  virtual Query query_value(Key key, const char* name, void* data, uint32_t* size) = 0;
  // RegQueryValueExW, the same way: a text value comes as UTF-16 code units (little-endian),
  // whole, whatever the system code page can show of it.
  virtual Query query_value_wide(Key key, const char* name, void* data, uint32_t* size) = 0;

  // RegSetValueExA as REG_SZ (the size counts the terminating NUL) and as REG_DWORD.
  virtual bool set_string(Key key, const char* name, const char* text) = 0;
  virtual bool set_dword(Key key, const char* name, uint32_t value) = 0;
  virtual bool delete_value(Key key, const char* name) = 0;
};

// Closes the key on every way out of a scope.
class ScopedKey {
 public:
  explicit ScopedKey(Registry& registry) : registry_(registry) {}
  ~ScopedKey() {
    if (open_) registry_.close_key(key_);
  }
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  bool open(const char* path) { return open_ = registry_.open_key(path, &key_); }
  bool create(const char* path) { return open_ = registry_.create_key(path, &key_); }
  Registry::Key get() const { return key_; }

 private:
  Registry& registry_;
  Registry::Key key_ = nullptr;
  bool open_ = false;
};

}  // namespace brisel
