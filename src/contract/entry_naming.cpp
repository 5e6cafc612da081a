#include "contract/entry_naming.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace brisel {

namespace {

int32_t clamp_to_int32(long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// The number after the first length characters, whatever they are.
int32_t number_after(const std::string& text, std::size_t length) {
  if (text.size() < length) return 0;
  errno = 0;
  return clamp_to_int32(std::strtol(text.c_str() + length, nullptr, 10));
}

}  // namespace

void format_board_name(char* name, std::size_t size, int32_t board_number) {
  std::snprintf(name, size, "%s%d", kBoardPrefix, static_cast<int>(board_number));
}

int32_t board_number_of(const std::string& board_name) {
  constexpr std::size_t kLength = sizeof kBoardPrefix - 1;
  if (board_name.compare(0, kLength, kBoardPrefix) != 0) return 0;
  return number_after(board_name, kLength);
}

int32_t visa_name_number(const std::string& visa_name) {
  return number_after(visa_name, sizeof kVisaPrefix - 1);
}

}  // namespace brisel
