#include "contract/module_state.h"

namespace brisel {

namespace {
// The host calls on its user-interface thread only, so one process-wide pointer suffices.
ModuleState* g_current_state = nullptr;
}  // namespace

ModuleState* current_module_state() {
  return g_current_state;
}

ModuleStateGuard::ModuleStateGuard(ModuleState& own) : previous_(g_current_state) {
  g_current_state = &own;
}

ModuleStateGuard::~ModuleStateGuard() {
  g_current_state = previous_;
}

}  // namespace brisel
