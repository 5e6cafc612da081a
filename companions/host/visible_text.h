// Shows texts with their control characters visible.
#pragma once

#include <string>

namespace tessera_host {

// TAB as \t, other control characters as \xNN; line breaks kept when keep_newlines.
std::string visible_text(const std::string& text, bool keep_newlines = false);

// The text between double quotes, with control characters visible.
std::string quoted(const std::string& text);

}  // namespace tessera_host
