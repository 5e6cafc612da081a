#include "entries/numbered_name.h"

namespace brisel {

void format_numbered_name(char* buffer, std::size_t size, const char* prefix, int32_t number) {
  if (size == 0) return;
  char digits[12];  // a sign and ten digits
  int count = 0;
  // In unsigned arithmetic the lowest number has a magnitude too.
  uint32_t magnitude = number < 0 ? 0u - static_cast<uint32_t>(number) : number;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[count++] = '-';

  std::size_t at = 0;
  for (; *prefix != '\0' && at + 1 < size; ++prefix) buffer[at++] = *prefix;
  while (count > 0 && at + 1 < size) buffer[at++] = digits[--count];
  buffer[at] = '\0';
}

}  // namespace brisel
