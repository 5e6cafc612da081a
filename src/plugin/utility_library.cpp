#include "plugin/utility_library.h"

#include "contract/module_context.h"
#include "settings/install_settings.h"

namespace brisel {

bool load_utility_library(ModuleContext& context) {
  Libraries& libraries = context.platform.libraries;
  char path[kPathTextSize];
  if (!path_under_base_directory(context, "\\plinth\\tarnex32.dll", path)) return false;
  // Any path of up to 259 characters is found and loaded, in whatever script it is written.
  char full_path[kPathTextSize] = {};
  if (!libraries.file_exists(path, full_path, sizeof full_path)) return false;
  Libraries::Handle library = libraries.load(full_path);
  if (library == nullptr) return false;

  auto get_entry_points = reinterpret_cast<GetTarnexEntryPtsExFn>(
      libraries.find_symbol(library, "get_tarnex_entry_pts_ex"));
  context.utility_table = {};
  context.utility_table.size = kUtilityEntryTableSize;
  if (get_entry_points == nullptr || get_entry_points(&context.utility_table) != 0) {
    libraries.release(library);
    context.utility_table = {};
    return false;
  }
  context.utility_library = library;
  return true;
}

void release_utility_library(ModuleContext& context) {
  if (context.utility_library == nullptr) return;
  context.platform.libraries.release(context.utility_library);
  context.utility_library = nullptr;
}

}  // namespace brisel
