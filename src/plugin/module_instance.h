// The DLL's one module context, over the Windows seams; defined with the DLL's entry
// (dll_main.cpp) and used by the exported functions.
#pragma once

namespace brisel {

struct ModuleContext;

ModuleContext& module_context();

}  // namespace brisel
