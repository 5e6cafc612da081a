// PARTIAL: enumeration and the version message come with board detection.
#include "boards/ni_enumeration.h"

#include "plugin/module_context.h"

namespace brisel {

void enumerate_ni_boards(ModuleContext&, int32_t*, int32_t, char* version_text, int32_t) {
  version_text[0] = '\0';
}

int ni_version_ok(ModuleContext& context) {
  if (context.boards.forced_board_count != 0) return 1;
  // A plain byte-wise string comparison, not a numeric one of version components.
  const unsigned char* version = reinterpret_cast<const unsigned char*>(context.boards.ni_version_text);
  const unsigned char* minimum = reinterpret_cast<const unsigned char*>(kMinimumNiVersion);
  while (*version != '\0' && *version == *minimum) {
    ++version;
    ++minimum;
  }
  return *version >= *minimum ? 1 : 0;
}

void show_ni_version_message(ModuleContext&) {}

}  // namespace brisel
