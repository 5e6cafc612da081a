// Binding of the configuration utility library at start-up, and its release.
#pragma once

#include "contract/binary_interface.h"

namespace brisel {

struct ModuleContext;

// Loads "\plinth\tarnex32.dll" under the base directory and has it fill the context's
// table. True when bound; on failure nothing stays loaded.
bool load_utility_library(ModuleContext& context);

// Releases the library when it is bound.
void release_utility_library(ModuleContext& context);

}  // namespace brisel
