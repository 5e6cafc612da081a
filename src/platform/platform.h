// The seams the module's logic talks to, bundled for the module context.
#pragma once

#include "platform/dialog_view.h"
#include "platform/libraries.h"
#include "platform/memory.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/user.h"

namespace brisel {

struct Platform {
  Registry& registry;
  Profile& profile;
  Libraries& libraries;
  User& user;
  Memory& memory;
  DialogRunner& dialogs;
};

}  // namespace brisel
