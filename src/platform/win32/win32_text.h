// Conversions between the module's texts and the UTF-16 of the wide calls: paths are
// UTF-8, texts of the binary interface and of the INI file are of the system code page.
#pragma once

#include <cstdint>
#include <vector>

namespace brisel {

// UTF-16 texts are held in vectors with their NUL (std::wstring would bring a runtime
// object into the DLL that the shipped build keeps out).
using WideText = std::vector<wchar_t>;

// A UTF-8 text as UTF-16; false, with wide empty, when it is not valid UTF-8 or is empty.
bool wide_from_utf8(const char* text, WideText& wide);

// A text of the system code page as UTF-16.
WideText wide_from_ansi(const char* text);

// length UTF-16 units as UTF-8 in buffer, NUL-terminated; false, with buffer empty, when
// they are not valid UTF-16 (a lone surrogate) or do not fit in size bytes.
bool utf8_from_wide(const wchar_t* wide, int length, char* buffer, uint32_t size);

// length UTF-16 units in the system code page, as many whole characters as fit in size
// bytes with the NUL; answers the number of bytes stored.
uint32_t ansi_from_wide(const wchar_t* wide, int length, char* buffer, uint32_t size);

}  // namespace brisel
