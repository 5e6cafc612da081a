// A typed view of the utility library's table: one call per slot the module uses, named as in
// BRISEL_UTILITY_SLOTS (contract/binary_interface.h), each landing on its slot's byte offset
// with that slot's signature: view.reserve_lu(32) calls the LuFn at byte offset 28.
#pragma once

#include <utility>

#include "contract/binary_interface.h"

namespace brisel {

// A forward declaration is enough because utility() takes the context by reference, which spares
// users of this header the whole context definition.
struct ModuleContext;

class UtilityView {
 public:
  explicit UtilityView(const UtilityEntryTable& table) : table_(table) {}

  // The arguments convert to the slot's parameter types as in any call through a function
  // pointer; those that do not convert do not compile.
#define BRISEL_UTILITY_VIEW_CALL(call, constant, offset, Function)    \
  template <typename... Args>                                         \
  auto call(Args&&... args) const {                                   \
    return utility_slot<offset>(table_)(std::forward<Args>(args)...); \
  }
  BRISEL_UTILITY_SLOTS(BRISEL_UTILITY_VIEW_CALL)
#undef BRISEL_UTILITY_VIEW_CALL

 private:
  const UtilityEntryTable& table_;
};

UtilityView utility(const ModuleContext& context);

}  // namespace brisel
