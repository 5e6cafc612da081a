#include "settings/base_anchor.h"

#include <cstdio>
#include <cstring>

namespace brisel {

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}

bool is_drive_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool has_drive(const char* path) {
  return is_drive_letter(path[0]) && path[1] == ':';
}

// Past one non-empty path component; null when there is none.
const char* past_component(const char* text) {
  const char* end = text;
  while (*end != '\0' && !is_separator(*end)) ++end;
  return end == text ? nullptr : end;
}

// Past "server\share"; null when either is missing.
const char* past_server_and_share(const char* text) {
  const char* server_end = past_component(text);
  if (server_end == nullptr || *server_end == '\0') return nullptr;
  return past_component(server_end + 1);
}

// The length of the root of a fully qualified directory: "C:" of "C:\Host",
// "\\server\share" of "\\server\share\Host", also behind the "\\?\" and "\\.\" prefixes
// ("\\?\C:", "\\?\UNC\server\share"). 0 when it has none.
std::size_t root_length(const char* directory) {
  const char* end = nullptr;
  if (has_drive(directory)) {
    end = directory + 2;
  } else if (is_separator(directory[0]) && is_separator(directory[1])) {
    const char* rest = directory + 2;
    if ((rest[0] == '?' || rest[0] == '.') && is_separator(rest[1])) {
      rest += 2;
      if (has_drive(rest)) {
        end = rest + 2;
      } else if ((rest[0] == 'U' || rest[0] == 'u') && (rest[1] == 'N' || rest[1] == 'n') &&
                 (rest[2] == 'C' || rest[2] == 'c') && is_separator(rest[3])) {
        end = past_server_and_share(rest + 4);
      }
    } else {
      end = past_server_and_share(rest);
    }
  }
  return end == nullptr ? 0 : static_cast<std::size_t>(end - directory);
}

bool fits(int length, std::size_t size) {
  return length >= 0 && static_cast<std::size_t>(length) < size;
}

}  // namespace

bool is_fully_qualified(const char* path) {
  if (is_separator(path[0])) return is_separator(path[1]);
  return has_drive(path) && is_separator(path[2]);
}

bool anchor_base_directory(const char* base, const char* host_directory, char* anchored,
                           std::size_t size) {
  if (size == 0) return false;
  anchored[0] = '\0';
  int length = -1;
  if (is_fully_qualified(base)) {
    length = std::snprintf(anchored, size, "%s", base);
  } else if (has_drive(base)) {
    // Relative to the current directory of that drive: taken at the drive's root.
    length = std::snprintf(anchored, size, "%.2s%s%s", base, base[2] != '\0' ? "\\" : "", base + 2);
  } else if (host_directory == nullptr || root_length(host_directory) == 0) {
    return false;
  } else if (is_separator(base[0])) {
    std::size_t root = root_length(host_directory);
    length = std::snprintf(anchored, size, "%.*s%s", static_cast<int>(root), host_directory, base);
  } else if (base[0] == '\0' || std::strcmp(base, ".") == 0) {
    length = std::snprintf(anchored, size, "%s", host_directory);
  } else {
    length = std::snprintf(anchored, size, "%s\\%s", host_directory, base);
  }
  if (!fits(length, size)) {
    anchored[0] = '\0';
    return false;
  }
  return true;
}

}  // namespace brisel
