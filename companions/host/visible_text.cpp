/*
 * Rewrites a text byte by byte so that control characters show as escapes, either for a single
 * line or, with keep_newlines, over several.
 */
#include "host/visible_text.h"

#include <cstdio>

namespace tessera_host {

std::string visible_text(const std::string& text, bool keep_newlines) {
  std::string shown;
  // Unsigned matters here: as negative values, bytes from 0x80 up would pass the test for c < 0x20
  // and be escaped.
  for (unsigned char c : text) {
    if (c == '\t') {
      shown += "\\t";
    } else if (c == '\n' && keep_newlines) {
      shown += '\n';
    } else if (c == '\n') {
      // Quotes are escaped only in the one-line form, the one that quoted puts between quotes.
      shown += "\\n";
    } else if (c == '"' && !keep_newlines) {
      shown += "\\\"";
    } else if (c < 0x20 || c == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      shown += code;
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

std::string quoted(const std::string& text) {
  return "\"" + visible_text(text) + "\"";
}

}  // namespace tessera_host
