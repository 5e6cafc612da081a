#include "contract/utility_view.h"

#include "contract/module_context.h"

namespace brisel {

// The view refers to the table inside the context, so it is cheap to make for a single call but
// must not outlive that context.
UtilityView utility(const ModuleContext& context) {
  return UtilityView(context.utility_table);
}

}  // namespace brisel
