// Memory seam: the one heap buffer the module allocates (the enumeration buffer).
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
