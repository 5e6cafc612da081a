/*
 * Builds the store's registry paths and checks the names that go into them. The paths all grow
 * from registry_root, which reads its two parts afresh on each call. The path functions do not
 * check their key, so callers run valid_key first.
 */
#include "store_paths.h"

#include <cstdio>
#include <cstring>

#include "registry_io.h"

namespace tarnex {

namespace {

constexpr char kSuiteKey[] = "SOFTWARE\\Corvane\\Quorra";
constexpr char kRootFormat[] = "SOFTWARE\\%s\\%s\\CurrentVersion";
constexpr char kDefaultManufacturer[] = "Corvane";
constexpr char kDefaultKeyName[] = "Quorra";
constexpr int kRootSize = 260;  // the module forms the same root in a buffer of this size

bool stored_name(HKEY key, const char* value_name, std::string& name) {
  StoredValue value;
  if (!read_value(key, value_name, value) || !value_text(value, name)) return false;
  return !name.empty() && name.size() < kRootSize;
}

bool format_root(const std::string& manufacturer, const std::string& key_name, std::string& root) {
  char buffer[kRootSize];
  int length =
      std::snprintf(buffer, sizeof buffer, kRootFormat, manufacturer.c_str(), key_name.c_str());
  // snprintf returns the length the whole text needs, so a root that would be cut is refused and
  // the caller's root stays as it was.
  if (length < 0 || length >= kRootSize) return false;
  root.assign(buffer, length);
  return true;
}

bool has_control_character(const char* text) {
  for (; *text != '\0'; ++text) {
    if (static_cast<unsigned char>(*text) < 0x20 || *text == 0x7f) return true;
  }
  return false;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string registry_root() {
  std::string manufacturer;
  std::string key_name;
  std::string root;
  Key key;
  // Both names must be present and fit together; if either fails, both defaults are used, never a
  // mix.
  if (open_key(kSuiteKey, KEY_QUERY_VALUE, key) &&
      stored_name(key.get(), "MfgName", manufacturer) &&
      stored_name(key.get(), "KeyName", key_name) && format_root(manufacturer, key_name, root)) {
    return root;
  }
  format_root(kDefaultManufacturer, kDefaultKeyName, root);
  return root;
}

std::string interfaces_path() {
  return registry_root() + "\\Interfaces";
}

bool valid_key(const char* key) {
  int length = bounded_length(key, kMaxKeyLength);
  // The length test must come first, as it rejects null and unterminated text before strchr runs.
  // A backslash would make the key name a path to a deeper key.
  return length > 0 && std::strchr(key, '\\') == nullptr && !has_control_character(key);
}

// The match is case-sensitive: "params" is not a fixed key and resolves below Interfaces.
bool is_fixed_key(const char* key) {
  return key != nullptr && (std::strcmp(key, "Aliases") == 0 || std::strcmp(key, "PARAMS") == 0);
}

std::string parent_path(const char* key) {
  return is_fixed_key(key) ? registry_root() : interfaces_path();
}

// "intf3" gives the root, "\Interfaces" and "\intf3"; "PARAMS" sits directly below the root.
std::string key_path(const char* key) {
  return parent_path(key) + "\\" + key;
}

bool valid_value_name(const char* name) {
  return bounded_length(name, kMaxValueNameLength) > 0 && !has_control_character(name);
}

int bounded_length(const char* text, int max_length) {
  if (text == nullptr) return -1;
  // Never looks past the first NUL, nor further than one character beyond the limit.
  int length = 0;
  while (text[length] != '\0') {
    // With a limit of 3, "abc" returns 3, while "abcd" returns -1 on seeing the 'd'.
    if (length == max_length) return -1;
    ++length;
  }
  return length;
}

bool same_key(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (lower(*a) != lower(*b)) return false;
  }
  // True only when both texts end together: "intf1" and "intf10" differ here.
  return *a == *b;
}

}  // namespace tarnex
