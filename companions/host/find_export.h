// An export of a loaded library as a function pointer of the given type.
#pragma once

#include <windows.h>

namespace tessera_host {

template <typename Fn>
Fn find_export(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace tessera_host
