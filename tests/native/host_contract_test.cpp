/*
 * Checks three small contracts between the module and its host. Description and driver name keep
 * the same address from call to call, the context holds the callback table registered last, and
 * scoped guards make one module state current and put the previous one back when their scope ends,
 * whether normally or by an exception.
 */
#include "contract/host_contract.h"

#include <gtest/gtest.h>

#include <cstring>

#include "contract/module_state.h"
#include "fake_platform.h"

namespace brisel {
namespace {

TEST(HostContractTest, ConstantsAndTheirPointersAreStable) {
  const char* description = interface_description();
  EXPECT_EQ(std::strlen(description), 25u);
  EXPECT_EQ(description[0], ' ');
  EXPECT_EQ(description[5], '\t');
  EXPECT_STREQ(description, " GPIB\tGPIB Using NI-488.2");
  EXPECT_EQ(interface_description(), description);
  EXPECT_STREQ(driver_name(), "nigpib");
  EXPECT_EQ(driver_name(), driver_name());
  EXPECT_EQ(interface_type(), 8);
}

TEST(HostContractTest, LaterRegistrationReplacesTheEarlierOne) {
  fakes::FakePlatform fake;
  HostCallbacks first{};
  HostCallbacks second{};
  register_callbacks(*fake.context, &first);
  register_callbacks(*fake.context, &second);
  EXPECT_EQ(fake.context->callbacks, &second);
}

TEST(ModuleStateTest, OwnStateIsCurrentDuringTheCallAndTheCallersAfterIt) {
  ModuleState host;
  ModuleState module;
  EXPECT_EQ(current_module_state(), nullptr);
  {
    ModuleStateGuard host_guard(host);
    {
      ModuleStateGuard guard(module);
      EXPECT_EQ(current_module_state(), &module);
    }
    EXPECT_EQ(current_module_state(), &host);
    try {
      ModuleStateGuard guard(module);
      // Unwinding destroys the guard before the handler runs, so the host's state must be current
      // again by the check below.
      throw 1;
    } catch (int) {
    }
    EXPECT_EQ(current_module_state(), &host);
  }
  EXPECT_EQ(current_module_state(), nullptr);
}

}  // namespace
}  // namespace brisel
