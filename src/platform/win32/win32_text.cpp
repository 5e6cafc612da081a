#include "platform/win32/win32_text.h"

#include <windows.h>

namespace brisel {

bool wide_from_utf8(const char* text, WideText& wide) {
  wide.clear();
  if (text[0] == '\0') return false;
  int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, nullptr, 0);
  if (length <= 0) return false;
  wide.assign(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, wide.data(), length) != length) {
    wide.clear();
    return false;
  }
  return true;
}

WideText wide_from_ansi(const char* text) {
  WideText wide(1, L'\0');
  int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (length <= 1) return wide;
  wide.assign(static_cast<std::size_t>(length), L'\0');
  if (MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length) != length) {
    wide.assign(1, L'\0');
  }
  return wide;
}

bool utf8_from_wide(const wchar_t* wide, int length, char* buffer, uint32_t size) {
  if (size == 0) return false;
  buffer[0] = '\0';
  if (length == 0) return true;
  int stored = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, length, buffer,
                                   static_cast<int>(size - 1), nullptr, nullptr);
  if (stored <= 0) {
    buffer[0] = '\0';
    return false;
  }
  buffer[stored] = '\0';
  return true;
}

uint32_t ansi_from_wide(const wchar_t* wide, int length, char* buffer, uint32_t size) {
  if (size == 0) return 0;
  int stored = 0;
  // Shorter by one character at a time until the rest fits: never half a character.
  while (length > 0) {
    stored = WideCharToMultiByte(CP_ACP, 0, wide, length, buffer, static_cast<int>(size - 1),
                                 nullptr, nullptr);
    if (stored > 0) break;
    --length;
    if (length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF) --length;
  }
  if (stored < 0) stored = 0;
  buffer[stored] = '\0';
  return static_cast<uint32_t>(stored);
}

}  // namespace brisel
