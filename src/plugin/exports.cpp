// The exported functions and the EntryPointTable. Each makes the module's own state
// current for the call and restores the caller's on every way out.
#include "contract/binary_interface.h"
#include "contract/host_contract.h"
#include "contract/module_context.h"
#include "dialogs/add_update.h"
#include "entries/entry_operations.h"
#include "plugin/module_instance.h"

using brisel::module_context;
using brisel::ModuleStateGuard;

namespace {

template <typename T>
struct Exactly {
  using type = T;
};

// A table slot from a pointer of the slot's own type: the function converts to Fn only when
// its signature is the contract's, so a mismatch does not compile. (Fn is named, never
// deduced from the argument.)
template <typename Fn>
void* slot(typename Exactly<Fn>::type function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

extern "C" {

// The guard is a named local declared first, so it outlives the call in the return statement. An
// unnamed temporary would be destroyed at its own semicolon, before the work is done.
const char* BRISEL_CDECL get_interface_description(void) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::interface_description();
}

// Reachable through the table only.
static int BRISEL_CDECL get_interface_type(void) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::interface_type();
}

const char* BRISEL_CDECL get_driver_name(void) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::driver_name();
}

// The brisel function of the same name does the work; it takes the context as an extra first
// argument, which the C interface does not show to the host.
int BRISEL_CDECL delete_interface_entry(const char* key, int release) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::delete_interface_entry(module_context(), key, release);
}

int BRISEL_CDECL valid_existing_interface_entry(const char* key) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::valid_existing_interface_entry(module_context(), key);
}

void BRISEL_CDECL register_tessera_callbacks(HostCallbacks* callbacks) {
  ModuleStateGuard guard(module_context().module_state);
  brisel::register_callbacks(module_context(), callbacks);
}

// Nothing is returned, so the host learns no outcome from the call itself.
void BRISEL_CDECL dialog_add_interface_entry(WindowHandle parent, int flags) {
  ModuleStateGuard guard(module_context().module_state);
  brisel::dialog_add_interface_entry(module_context(), parent, flags);
}

void BRISEL_CDECL dialog_update_interface_entry(WindowHandle parent, int flags,
                                                EntryHandle handle) {
  ModuleStateGuard guard(module_context().module_state);
  brisel::dialog_update_interface_entry(module_context(), parent, flags, handle);
}

// Reachable through the table only.
static int BRISEL_CDECL auto_configure_interfaces(void) {
  ModuleStateGuard guard(module_context().module_state);
  return brisel::auto_configure_interfaces(module_context());
}

void BRISEL_CDECL get_entry_points(void* table[kEntryPointSlotCount]) {
  ModuleStateGuard guard(module_context().module_state);
  table[kSlotGetInterfaceDescription] = slot<GetInterfaceDescriptionFn>(&get_interface_description);
  table[kSlotGetInterfaceType] = slot<GetInterfaceTypeFn>(&get_interface_type);
  table[kSlotGetDriverName] = slot<GetDriverNameFn>(&get_driver_name);
  table[kSlotDeleteInterfaceEntry] = slot<DeleteInterfaceEntryFn>(&delete_interface_entry);
  table[kSlotValidExistingInterfaceEntry] =
      slot<ValidExistingInterfaceEntryFn>(&valid_existing_interface_entry);
  table[kSlotRegisterTesseraCallbacks] =
      slot<RegisterTesseraCallbacksFn>(&register_tessera_callbacks);
  table[kSlotDialogAddInterfaceEntry] =
      slot<DialogAddInterfaceEntryFn>(&dialog_add_interface_entry);
  table[kSlotDialogUpdateInterfaceEntry] =
      slot<DialogUpdateInterfaceEntryFn>(&dialog_update_interface_entry);
  table[kSlotAutoConfigureInterfaces] = slot<AutoConfigureInterfacesFn>(&auto_configure_interfaces);
}

}  // extern "C"
