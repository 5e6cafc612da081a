/*
 * Converts texts between UTF-8, UTF-16 and the ANSI code page. Each conversion asks Windows for
 * the size first, then fills a string of exactly that size. The two ANSI functions go by way of
 * UTF-16, and only ansi_from_utf8 reports failure; the others answer an empty string.
 */
#include "host/wide_text.h"

#include <windows.h>

namespace tessera_host {

std::string utf8_from_wide(const std::wstring& text) {
  // Windows treats a length of zero as an error, so an empty text is answered before the call.
  if (text.empty()) return "";
  int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                 nullptr, nullptr);
  std::string converted(size > 0 ? size : 0, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &converted[0], size,
                        nullptr, nullptr);
  }
  return converted;
}

std::wstring wide_from_utf8(const std::string& text) {
  if (text.empty()) return L"";
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring converted(size > 0 ? size : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &converted[0],
                        size);
  }
  return converted;
}

bool ansi_from_utf8(const std::string& text, std::string& ansi) {
  ansi.clear();
  std::wstring wide = wide_from_utf8(text);
  // An empty wide text is a success only when the input was empty too; otherwise the UTF-8 could
  // not be converted.
  if (wide.empty()) return text.empty();
  BOOL lossy = FALSE;
  // Without best-fit characters, Windows sets lossy instead of putting in a look-alike.
  int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(),
                                 static_cast<int>(wide.size()), nullptr, 0, nullptr, &lossy);
  if (size <= 0 || lossy) return false;
  ansi.assign(size, '\0');
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      &ansi[0], size, nullptr, &lossy);
  return !lossy;
}

std::string utf8_from_ansi(const std::string& text) {
  if (text.empty()) return "";
  int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(size > 0 ? size : 0, L'\0');
  if (size > 0) {
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  }
  return utf8_from_wide(wide);
}

}  // namespace tessera_host
