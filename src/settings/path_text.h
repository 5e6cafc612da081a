// Paths as the module keeps them: UTF-8, read from UTF-16 and measured as Windows measures
// a path, in UTF-16 units.
#pragma once

#include <cstddef>
#include <cstdint>

namespace brisel {

// count UTF-16 units (little-endian, as the registry's wide call stores them) as UTF-8 in
// buffer, NUL-terminated; false, with buffer empty, when a surrogate is unpaired (no UTF-8
// text names that path) or the text does not fit in size bytes.
bool utf8_from_utf16(const unsigned char* units, std::size_t count, char* buffer, std::size_t size);

// The length of a UTF-8 text in UTF-16 units.
std::size_t utf16_length(const char* text);

}  // namespace brisel
