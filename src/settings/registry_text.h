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

}  // namespace brisel
