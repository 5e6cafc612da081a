// Arbitrary number texts for the reservation pass's parser and the board-number parser:
// neither reads past the text's NUL, and each gives what the C library's conversion gives
// for the part of the text its rule takes. A decimal text the module itself stores reads
// back as the number it was made from.
#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "entries/entry_store.h"

namespace {

void check(bool condition) {
  if (!condition) __builtin_trap();
}

bool is_digit_of(char c, int base) {
  int digit;
  if (c >= '0' && c <= '9') {
    digit = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    digit = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    digit = c - 'A' + 10;
  } else {
    return false;
  }
  return digit < base;
}

// An optional sign and the base's digits from the start of text, and nothing else, so that
// the C library sees neither blanks nor a prefix of its own.
std::string number_part(const char* text, int base) {
  std::string part;
  if (*text == '+' || *text == '-') part += *text++;
  while (is_digit_of(*text, base)) part += *text++;
  return part;
}

// The value an unsigned 32-bit strtoul gives: a negative number wraps, one too large gives
// the largest value, no digits give 0.
uint32_t reference_convert(const char* text, int base) {
  std::string part = number_part(text, base);
  bool negative = !part.empty() && part[0] == '-';
  std::string digits = part.substr(!part.empty() && (part[0] == '+' || part[0] == '-') ? 1 : 0);
  if (digits.empty()) return 0;
  errno = 0;
  unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, base);
  if (errno == ERANGE || magnitude > UINT32_MAX) return UINT32_MAX;
  uint32_t value = static_cast<uint32_t>(magnitude);
  return negative ? 0u - value : value;
}

uint32_t reference_unsigned(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] != '0') return reference_convert(text, 10);
  if (text[1] == 'x') return reference_convert(text + 2, 16);
  if (text[1] == 'b') return reference_convert(text + 2, 2);
  return reference_convert(text + 1, 8);
}

bool reference_decimal(const char* text, int32_t* value) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  std::string part = number_part(text, 10);
  *value = 0;
  if (part.empty() || part == "+" || part == "-") return false;
  errno = 0;
  long long number = std::strtoll(part.c_str(), nullptr, 10);
  if (number > INT32_MAX) number = INT32_MAX;
  if (number < INT32_MIN) number = INT32_MIN;
  *value = static_cast<int32_t>(number);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text exactly as long as its bytes up to the first NUL: any read past it is seen.
  size_t length = 0;
  while (length < size && data[length] != 0) ++length;
  std::vector<char> text(data, data + length);
  text.push_back('\0');

  check(brisel::parse_unsigned_text(text.data()) == reference_unsigned(text.data()));
  int32_t value = 12345;
  int32_t expected = 0;
  const bool parsed = brisel::parse_decimal_text(text.data(), &value);
  check(parsed == reference_decimal(text.data(), &expected));
  check(value == expected);

  // A logical unit stored as the module writes it, read back by both passes' rules.
  FuzzedDataProvider input(data, size);
  const int32_t number = input.ConsumeIntegral<int32_t>();
  char decimal[12];
  std::snprintf(decimal, sizeof decimal, "%d", number);
  check(brisel::parse_unsigned_text(decimal) == static_cast<uint32_t>(number));
  check(brisel::parse_decimal_text(decimal, &value) && value == number);
  check(brisel::parse_unsigned_text(nullptr) == 0);
  return 0;
}
