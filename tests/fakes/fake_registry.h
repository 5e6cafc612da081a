// In-memory registry under HKEY_LOCAL_MACHINE with fault injection.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace brisel::fakes {

class FakeRegistry final : public Registry {
 public:
  // A value as one of the two calls stored it. Texts (REG_SZ, REG_EXPAND_SZ,
  // REG_MULTI_SZ) are handed to the other call converted, as Windows converts them: this
  // fake's system code page is Latin-1, and a character outside it reads as '?' through
  // the ANSI call. Other types are the same bytes through both.
  struct Value {
    uint32_t type = 0;  // 1 REG_SZ, 3 REG_BINARY, 4 REG_DWORD
    std::vector<uint8_t> data;
    bool wide = false;  // data are UTF-16 units (little-endian), as the wide call stores them
  };
  using Values = std::map<std::string, Value>;

  // Setting up and inspecting the stored values.
  void add_key(const std::string& path);
  void put_string(const std::string& path, const std::string& name, const std::string& text);
  void put_raw(const std::string& path, const std::string& name, uint32_t type,
               std::vector<uint8_t> data, bool wide = false);
  // A REG_SZ text given as UTF-8, stored as the wide call stores it (with its NUL).
  void put_wide_string(const std::string& path, const std::string& name, const std::string& utf8);
  void put_dword(const std::string& path, const std::string& name, uint32_t value);
  bool has_key(const std::string& path) const;
  bool has_value(const std::string& path, const std::string& name) const;
  std::string string_value(const std::string& path, const std::string& name) const;
  uint32_t dword_value(const std::string& path, const std::string& name) const;
  const Values* values(const std::string& path) const;

  // Faults: keys that cannot be created or opened, values whose query fails.
  std::set<std::string> failing_creates;
  std::set<std::string> failing_opens;
  std::set<std::string> failing_queries;

  int open_keys() const { return open_count_; }
  int writes() const { return write_count_; }

  bool open_key(const char* path, Key* key) override;
  bool create_key(const char* path, Key* key) override;
  void close_key(Key key) override;
  Query query_value(Key key, const char* name, void* data, uint32_t* size) override;
  Query query_value_wide(Key key, const char* name, void* data, uint32_t* size) override;
  bool set_string(Key key, const char* name, const char* text) override;
  bool set_dword(Key key, const char* name, uint32_t value) override;
  bool delete_value(Key key, const char* name) override;

 private:
  static std::string fold(const std::string& path);
  Values* key_values(Key key);
  Query query(Key key, const char* name, void* data, uint32_t* size, bool wide);

  // Maps a path to its values. std::map leaves its elements in place when others are inserted, so
  // a Values pointer into it survives the adding of further keys.
  std::map<std::string, Values> keys_;
  // Handle 3 belongs to handles_[2], which leaves handle 0 without a position.
  std::vector<std::string> handles_;  // handle n is index n - 1
  int open_count_ = 0;
  int write_count_ = 0;
};

}  // namespace brisel::fakes
