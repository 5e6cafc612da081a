// The VISA side of an entry: whether its VISA settings exist and a look at them.
#include <windows.h>

#include <cstdio>
#include <string>

#include "entry_values.h"
#include "store_paths.h"
#include "tarnex_slots.h"

namespace tarnex {

namespace {

constexpr char kVisaCaption[] = "VISA Configuration";
constexpr int kShownTextLength = 255;

// The key text of a handle record, or null when the record holds no valid key.
const char* handle_key(EntryHandle handle) {
  if (handle == nullptr) return nullptr;
  const char* key = entry_handle_key(handle);
  return valid_key(key) ? key : nullptr;
}

std::string shown(const std::string& text) {
  if (text.empty()) return "(none)";
  return text.size() > kShownTextLength ? text.substr(0, kShownTextLength) + "..." : text;
}

}  // namespace

int BRISEL_CDECL visa_config_available(EntryHandle handle) {
  const char* key = handle_key(handle);
  std::string visa_name;
  if (key == nullptr || !entry_exists(key) || !read_entry_text(key, "VISAName", visa_name)) {
    return 0;
  }
  return !visa_name.empty() && visa_name != "n/a" ? 1 : 0;
}

int BRISEL_CDECL sync_visa_entry(int, const char*) {
  return 1;
}

int BRISEL_CDECL edit_visa_config(WindowHandle owner, EntryHandle handle) {
  if (!visa_config_available(handle)) return 0;
  const char* key = entry_handle_key(handle);
  std::string visa_name;
  std::string visa_type;
  read_entry_text(key, "VISAName", visa_name);
  read_entry_text(key, "VISAIntfType", visa_type);
  char text[2 * kShownTextLength + 128];
  std::snprintf(text, sizeof text, "VISA interface name: %s\r\nVISA interface type: %s",
                shown(visa_name).c_str(), shown(visa_type).c_str());
  HWND window = reinterpret_cast<HWND>(owner);
  if (window != nullptr && !IsWindow(window)) window = nullptr;
  MessageBoxA(window, text, kVisaCaption, MB_OK | MB_ICONINFORMATION | (window ? 0 : MB_TASKMODAL));
  return 1;
}

}  // namespace tarnex
