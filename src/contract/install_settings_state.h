// The kept installation settings: data only, held in the module context.
#pragma once

namespace brisel {

enum : int { kSettingsTextSize = 260 };

struct InstallSettings {
  char root[kSettingsTextSize] = {};
  bool root_done = false;
  char base_directory[kSettingsTextSize] = {};
  bool base_directory_too_long = false;  // stored, but too long to be read whole
  bool base_directory_done = false;
  int visa_present = 0;
  bool visa_present_done = false;
};

}  // namespace brisel
