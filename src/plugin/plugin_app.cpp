#include "plugin/plugin_app.h"

#include <cstring>

#include "boards/board_inventory.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "plugin/utility_library.h"

namespace brisel {

void fatal_error(ModuleContext& context, const char* text) {
  User& user = context.platform.user;
  user.beep(kBeepWarning);
  show_message(user, Message{kFatalCaption, text}, kBoxTaskModalWarning);
  user.exit_process(1);
}

int CPluginApp::InitInstance() {
  if (!load_utility_library(context_)) {
    fatal_error(context_, kFatalUtilityText);
    return 0;  // reached only where ending the process is simulated
  }
  std::memset(&context_.boards.table, 0, sizeof context_.boards.table);
  if (detected_board_count(context_) == 0) return 0;
  context_.dialog_colours.background = kDialogBackground;
  context_.dialog_colours.text = kDialogText;
  context_.dialog_colours.set = true;
  return 1;
}

int CPluginApp::ExitInstance() {
  release_utility_library(context_);
  return PluginAppBase::ExitInstance();
}

bool attach_application(PluginAppBase& app) {
  if (app.InitInstance() != 0) return true;
  // Also correct when no library was bound: the release does nothing on a null handle.
  app.ExitInstance();
  return false;
}

void detach_application(PluginAppBase& app, Detach kind) {
  if (kind == Detach::unload) app.ExitInstance();
}

}  // namespace brisel
