/*
 * Answers the interface queries from fixed constants and keeps the host's callback pointer in the
 * module context without dereferencing it.
 */
#include "contract/host_contract.h"

#include "contract/module_context.h"

namespace brisel {

const char* interface_description() {
  return kInterfaceDescription;
}
int interface_type() {
  return kInterfaceTypeCode;
}
const char* driver_name() {
  return kDriverName;
}

void register_callbacks(ModuleContext& context, HostCallbacks* callbacks) {
  context.callbacks = callbacks;
}

}  // namespace brisel
