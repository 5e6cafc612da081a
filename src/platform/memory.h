// Memory seam: the enumeration buffer, the one block the module allocates through a seam, so
// that a test can make it fail. The module's texts and lists (std::string, the standard
// containers) take their memory from operator new, which in the shipped DLL ends the process
// when none is left (runtime/dll_runtime.cpp).
#pragma once

#include <cstddef>

namespace brisel {

class Memory {
 public:
  virtual ~Memory() = default;
  virtual void* allocate(std::size_t size) = 0;  // nullptr when it fails
  virtual void release(void* block) = 0;
};

}  // namespace brisel
