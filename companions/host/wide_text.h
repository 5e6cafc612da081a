// The host keeps its texts in UTF-8 and speaks UTF-16 to Windows, so that a path or an
// argument in any script survives; the plug-in's and the store's texts are in the ANSI code
// page, as their contract has them.
#pragma once

#include <string>

namespace tessera_host {

std::string utf8_from_wide(const std::wstring& text);
std::wstring wide_from_utf8(const std::string& text);

// The text in the ANSI code page; false when a character has no exact ANSI form there.
bool ansi_from_utf8(const std::string& text, std::string& ansi);
std::string utf8_from_ansi(const std::string& text);

}  // namespace tessera_host
