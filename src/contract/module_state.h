// The module's own state, made current for the length of every call from the host and
// restored to the caller's on every way out.
#pragma once

namespace brisel {

struct ModuleState {
  void* instance = nullptr;  // the module whose resources (dialog templates) are used
};

// The state current on this thread of calls; null outside any module call.
ModuleState* current_module_state();

class ModuleStateGuard {
 public:
  explicit ModuleStateGuard(ModuleState& own);
  ~ModuleStateGuard();
  ModuleStateGuard(const ModuleStateGuard&) = delete;
  ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

 private:
  ModuleState* previous_;
};

}  // namespace brisel
