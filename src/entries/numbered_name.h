// A prefix followed by a number in decimal ("gpib0", "GPIB12"), as the format "%s%d" writes
// it. The name searches form one candidate per number tried, thousands of them when many
// names are taken, so this is written digit by digit rather than through a format parser.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brisel {

// Writes prefix and number into buffer, cut (and always terminated) within size.
void format_numbered_name(char* buffer, std::size_t size, const char* prefix, int32_t number);

}  // namespace brisel
