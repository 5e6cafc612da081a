// Reading registry texts safely: a stored text may lack its NUL or fill the buffer.
#pragma once

#include <cstdint>

#include "platform/registry.h"

namespace brisel {

// Queries a text value into buffer (capacity bytes, also the size given to the query)
// and terminates it. Answers ok only when the whole text and its NUL fit; an
// unterminated text that fills the buffer counts as too_large. The buffer holds the
// empty text on every other answer.
Registry::Query query_text(Registry& registry, Registry::Key key, const char* name, char* buffer,
                           uint32_t capacity);

// The same through the wide call, for a text that may lie outside the system code page: up
// to capacity UTF-16 units (the NUL included) are queried and the text is handed over as
// UTF-8 in utf8 (utf8_size bytes, room for any such text). A text with an unpaired
// surrogate, which no UTF-8 path can carry, counts as too_large: it is stored but cannot
// be read whole.
Registry::Query query_wide_text(Registry& registry, Registry::Key key, const char* name,
                                uint32_t capacity, char* utf8, uint32_t utf8_size);

}  // namespace brisel
