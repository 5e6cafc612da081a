// The NI enumeration library call and the NI-488.2 version gate.
#pragma once

#include <cstdint>

namespace brisel {

struct ModuleContext;

inline constexpr char kMinimumNiVersion[] = "1.5";

void enumerate_ni_boards(ModuleContext& context, int32_t* flags, int32_t limit, char* version_text,
                         int32_t version_size);
int ni_version_ok(ModuleContext& context);
void show_ni_version_message(ModuleContext& context);

}  // namespace brisel
