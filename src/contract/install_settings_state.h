// The kept installation settings: data only, held in the module context.
#pragma once

namespace brisel {

// The bytes that a UTF-8 text of up to units - 1 UTF-16 units and its NUL can need: at
// most three a unit (a surrogate pair, two units, takes four).
constexpr int utf8_size_for_units(int units) {
  return 3 * (units - 1) + 1;
}

enum : int {
  kSettingsTextSize = 260,
  // The base directory is read as up to 259 UTF-16 units and kept as UTF-8.
  kBaseDirectoryTextSize = utf8_size_for_units(kSettingsTextSize)
};

struct InstallSettings {
  char root[kSettingsTextSize] = {};
  bool root_done = false;
  char base_directory[kBaseDirectoryTextSize] = {};  // UTF-8
  // Stored, but too long to be read whole, or with an unpaired surrogate (no UTF-8 text).
  bool base_directory_unusable = false;
  bool base_directory_done = false;
  int visa_present = 0;
  bool visa_present_done = false;
};

}  // namespace brisel
