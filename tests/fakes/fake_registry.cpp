/*
 * Keeps registry keys and their values in memory under paths folded to lower case, so that key
 * lookup ignores case while value names stay exact. Tests arrange and inspect by path; the
 * registry calls work by handle, which is the one-based position of the folded path recorded at
 * opening. Counters of open keys and writes show a test what was left open or changed.
 */
#include "fake_registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace brisel::fakes {

std::string FakeRegistry::fold(const std::string& path) {
  std::string folded = path;
  // The lambda takes unsigned char because tolower is undefined for negative values other than
  // EOF, which a plain char above 127 may become.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

void FakeRegistry::add_key(const std::string& path) {
  // Indexing creates a missing key and leaves the values of an existing one alone.
  keys_[fold(path)];
}

void FakeRegistry::put_raw(const std::string& path, const std::string& name, uint32_t type,
                           std::vector<uint8_t> data) {
  keys_[fold(path)][name] = Value{type, std::move(data)};
}

void FakeRegistry::put_string(const std::string& path, const std::string& name,
                              const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
  // The NUL is part of the stored data, so "abc" has a size of 4 in a query.
  data.push_back(0);
  put_raw(path, name, 1, std::move(data));
}

void FakeRegistry::put_dword(const std::string& path, const std::string& name, uint32_t value) {
  std::vector<uint8_t> data(4);
  std::memcpy(data.data(), &value, 4);
  put_raw(path, name, 4, std::move(data));
}

bool FakeRegistry::has_key(const std::string& path) const {
  return keys_.count(fold(path)) != 0;
}

const FakeRegistry::Values* FakeRegistry::values(const std::string& path) const {
  auto found = keys_.find(fold(path));
  // Null means an absent key; a key without values gives a pointer to an empty map.
  return found == keys_.end() ? nullptr : &found->second;
}

bool FakeRegistry::has_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  return stored != nullptr && stored->count(name) != 0;
}

std::string FakeRegistry::string_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  if (stored == nullptr || stored->count(name) == 0) return "<missing>";
  const std::vector<uint8_t>& data = stored->at(name).data;
  std::string text(data.begin(), data.end());
  // Without a NUL, find gives npos and substr keeps the whole text, so unterminated raw data can
  // be read too.
  return text.substr(0, text.find('\0'));
}

uint32_t FakeRegistry::dword_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  // Also the answer for a missing value; has_value tells it from a stored 0xFFFFFFFF. Shorter data
  // overwrite only the first bytes: on a little-endian machine the single byte 05 reads as
  // 0xFFFFFF05.
  uint32_t value = 0xFFFFFFFF;
  if (stored != nullptr && stored->count(name) != 0) {
    const std::vector<uint8_t>& data = stored->at(name).data;
    std::memcpy(&value, data.data(), std::min<size_t>(4, data.size()));
  }
  return value;
}

bool FakeRegistry::open_key(const char* path, Key* key) {
  std::string folded = fold(path);
  // failing_opens is matched against the path as passed, not folded, so a test must spell it as
  // the caller does.
  if (failing_opens.count(path) != 0 || keys_.count(folded) == 0) return false;
  handles_.push_back(folded);
  *key = reinterpret_cast<Key>(handles_.size());
  ++open_count_;
  return true;
}

bool FakeRegistry::create_key(const char* path, Key* key) {
  if (failing_creates.count(path) != 0) return false;
  keys_[fold(path)];
  // Creation ends in an open, so a path in failing_opens fails here although its key now exists.
  return open_key(path, key);
}

void FakeRegistry::close_key(Key) {
  --open_count_;
}

FakeRegistry::Values* FakeRegistry::key_values(Key key) {
  size_t index = reinterpret_cast<size_t>(key);
  if (index == 0 || index > handles_.size()) return nullptr;
  // The key is looked up again on each call, so a handle holds a path and no pointer into the map.
  auto found = keys_.find(handles_[index - 1]);
  return found == keys_.end() ? nullptr : &found->second;
}

Registry::Query FakeRegistry::query_value(Key key, const char* name, void* data, uint32_t* size) {
  Values* stored = key_values(key);
  if (stored == nullptr || failing_queries.count(name) != 0) return Query::missing;
  auto found = stored->find(name);
  if (found == stored->end()) return Query::missing;
  const std::vector<uint8_t>& bytes = found->second.data;
  // On entry size is the buffer's capacity, on success the number of bytes copied. If the value is
  // too large, neither the buffer nor size changes.
  if (bytes.size() > *size) return Query::too_large;
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  *size = static_cast<uint32_t>(bytes.size());
  return Query::ok;
}

bool FakeRegistry::set_string(Key key, const char* name, const char* text) {
  Values* stored = key_values(key);
  if (stored == nullptr) return false;
  std::vector<uint8_t> data(text, text + std::strlen(text) + 1);
  (*stored)[name] = Value{1, std::move(data)};
  ++write_count_;
  return true;
}

bool FakeRegistry::set_dword(Key key, const char* name, uint32_t value) {
  Values* stored = key_values(key);
  if (stored == nullptr) return false;
  std::vector<uint8_t> data(4);
  std::memcpy(data.data(), &value, 4);
  (*stored)[name] = Value{4, std::move(data)};
  ++write_count_;
  return true;
}

bool FakeRegistry::delete_value(Key key, const char* name) {
  Values* stored = key_values(key);
  if (stored == nullptr) return false;
  // Counted before the erase, so deleting an absent value is a write too, though it returns false.
  ++write_count_;
  return stored->erase(name) != 0;
}

}  // namespace brisel::fakes
