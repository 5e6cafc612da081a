// Arbitrary number texts for the board-number parser: it never reads past the text's NUL,
// and gives what the C library's conversion gives for the part of the text its rule takes.
// A decimal text the module itself stores reads back as the number it was made from.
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

  int32_t value = 12345;
  int32_t expected = 0;
  const bool parsed = brisel::parse_decimal_text(text.data(), &value);
  check(parsed == reference_decimal(text.data(), &expected));
  check(value == expected);

  // A number stored as the module writes it reads back whole.
  FuzzedDataProvider input(data, size);
  const int32_t number = input.ConsumeIntegral<int32_t>();
  char decimal[12];
  std::snprintf(decimal, sizeof decimal, "%d", number);
  check(brisel::parse_decimal_text(decimal, &value) && value == number);
  check(!brisel::parse_decimal_text(nullptr, &value) && value == 0);
  return 0;
}
