// The suite's registry root, base directory and VISA-present flag: each looked up on first
// use and kept for the life of the module. The base directory is UTF-8 (read through the
// wide call, so that it may hold any character); the names and the root are ANSI texts.
#pragma once

#include <cstddef>

#include "contract/install_settings_state.h"

namespace brisel {

struct ModuleContext;

// The manufacturer and key names, read from the suite's settings key or, when either is
// missing, the legacy or default pair (which is then written back).
void resolve_install_names(ModuleContext& context, char manufacturer[kSettingsTextSize],
                           char key_name[kSettingsTextSize]);
const char* registry_root(ModuleContext& context);
const char* base_directory(ModuleContext& context);
int visa_present(ModuleContext& context);

// Paths the module forms under the base directory: UTF-8, of at most 259 UTF-16 units, the
// most that the plain file and library calls take (MAX_PATH with the NUL).
enum : int { kPathCharacters = 260, kPathTextSize = utf8_size_for_units(kPathCharacters) };

// Forms the base directory followed by relative_path (which starts with a backslash) in
// path; a base that is not fully qualified is anchored as anchor_base_directory says (on
// the host program's directory, its root, or the root of the drive it names).
// False, with path empty, when the base directory could not be read whole or the whole
// path would be longer than 259 characters: a cut path would name another file.
bool path_under_base_directory(ModuleContext& context, const char* relative_path,
                               char (&path)[kPathTextSize]);

}  // namespace brisel
