#include "fake_registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace brisel::fakes {

std::string FakeRegistry::fold(const std::string& path) {
  std::string folded = path;
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

void FakeRegistry::add_key(const std::string& path) {
  keys_[fold(path)];
}

namespace {

bool is_text_type(uint32_t type) {
  return type == 1 || type == 2 || type == 7;
}

void append_unit(std::vector<uint8_t>& data, uint32_t unit) {
  data.push_back(static_cast<uint8_t>(unit & 0xFF));
  data.push_back(static_cast<uint8_t>(unit >> 8));
}

// Latin-1 bytes as UTF-16 units.
std::vector<uint8_t> widened(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> data;
  for (uint8_t byte : bytes) append_unit(data, byte);
  return data;
}

// UTF-16 units in Latin-1; what it cannot show becomes '?'.
std::vector<uint8_t> narrowed(const std::vector<uint8_t>& units) {
  std::vector<uint8_t> data;
  for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
    uint32_t unit = units[i] | (static_cast<uint32_t>(units[i + 1]) << 8);
    if (unit >= 0xDC00 && unit <= 0xDFFF && !data.empty() && data.back() == '?') continue;
    data.push_back(unit < 0x100 ? static_cast<uint8_t>(unit) : static_cast<uint8_t>('?'));
  }
  return data;
}

}  // namespace

void FakeRegistry::put_raw(const std::string& path, const std::string& name, uint32_t type,
                           std::vector<uint8_t> data, bool wide) {
  keys_[fold(path)][name] = Value{type, std::move(data), wide};
}

void FakeRegistry::put_wide_string(const std::string& path, const std::string& name,
                                   const std::string& utf8) {
  std::vector<uint8_t> data;
  for (std::size_t i = 0; i < utf8.size();) {
    auto byte = static_cast<unsigned char>(utf8[i]);
    uint32_t code = byte;
    std::size_t length = 1;
    if (byte >= 0xF0) {
      code = byte & 0x07;
      length = 4;
    } else if (byte >= 0xE0) {
      code = byte & 0x0F;
      length = 3;
    } else if (byte >= 0xC0) {
      code = byte & 0x1F;
      length = 2;
    }
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += length;
    if (code >= 0x10000) {
      append_unit(data, 0xD800 + ((code - 0x10000) >> 10));
      append_unit(data, 0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      append_unit(data, code);
    }
  }
  append_unit(data, 0);
  put_raw(path, name, 1, std::move(data), true);
}

void FakeRegistry::put_string(const std::string& path, const std::string& name,
                              const std::string& text) {
  std::vector<uint8_t> data(text.begin(), text.end());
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
  return found == keys_.end() ? nullptr : &found->second;
}

bool FakeRegistry::has_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  return stored != nullptr && stored->count(name) != 0;
}

std::string FakeRegistry::string_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  if (stored == nullptr || stored->count(name) == 0) return "<missing>";
  const Value& value = stored->at(name);
  std::vector<uint8_t> data = value.wide ? narrowed(value.data) : value.data;
  std::string text(data.begin(), data.end());
  return text.substr(0, text.find('\0'));
}

uint32_t FakeRegistry::dword_value(const std::string& path, const std::string& name) const {
  const Values* stored = values(path);
  uint32_t value = 0xFFFFFFFF;
  if (stored != nullptr && stored->count(name) != 0) {
    const std::vector<uint8_t>& data = stored->at(name).data;
    std::memcpy(&value, data.data(), std::min<size_t>(4, data.size()));
  }
  return value;
}

bool FakeRegistry::open_key(const char* path, Key* key) {
  std::string folded = fold(path);
  if (failing_opens.count(path) != 0 || keys_.count(folded) == 0) return false;
  handles_.push_back(folded);
  *key = reinterpret_cast<Key>(handles_.size());
  ++open_count_;
  return true;
}

bool FakeRegistry::create_key(const char* path, Key* key) {
  if (failing_creates.count(path) != 0) return false;
  keys_[fold(path)];
  return open_key(path, key);
}

void FakeRegistry::close_key(Key) {
  --open_count_;
}

FakeRegistry::Values* FakeRegistry::key_values(Key key) {
  size_t index = reinterpret_cast<size_t>(key);
  if (index == 0 || index > handles_.size()) return nullptr;
  auto found = keys_.find(handles_[index - 1]);
  return found == keys_.end() ? nullptr : &found->second;
}

Registry::Query FakeRegistry::query_value(Key key, const char* name, void* data, uint32_t* size) {
  return query(key, name, data, size, false);
}

Registry::Query FakeRegistry::query_value_wide(Key key, const char* name, void* data,
                                               uint32_t* size) {
  return query(key, name, data, size, true);
}

Registry::Query FakeRegistry::query(Key key, const char* name, void* data, uint32_t* size,
                                    bool wide) {
  Values* stored = key_values(key);
  if (stored == nullptr || failing_queries.count(name) != 0) return Query::missing;
  auto found = stored->find(name);
  if (found == stored->end()) return Query::missing;
  const Value& value = found->second;
  std::vector<uint8_t> bytes = value.data;
  if (is_text_type(value.type) && value.wide != wide) {
    bytes = wide ? widened(value.data) : narrowed(value.data);
  }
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
  ++write_count_;
  return stored->erase(name) != 0;
}

}  // namespace brisel::fakes
