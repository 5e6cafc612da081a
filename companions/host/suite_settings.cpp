/*
 * Reads the suite's settings from the machine registry, or from a user key put in its place for
 * this process. redirect_machine_settings has to run before the reads it should affect, because it
 * changes what HKEY_LOCAL_MACHINE means. The text and number readers open and close their key on
 * each call, so nothing is cached; suite_root builds on them, and visa_present on suite_root.
 */
#include "host/suite_settings.h"

#include <windows.h>

#include "host/wide_text.h"

namespace tessera_host {
namespace {

// The key under HKEY_CURRENT_USER that stands in for HKEY_LOCAL_MACHINE; empty when none.
std::string g_redirected_key;

bool open_machine_key(const char* key, HKEY& handle) {
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, wide_from_utf8(key).c_str(), 0, KEY_READ, &handle) ==
         ERROR_SUCCESS;
}

}  // namespace

bool redirect_machine_settings(const std::string& key) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, wide_from_utf8(key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                      nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The handle stays open for the life of the process: it is what HKLM now means.
  if (RegOverridePredefKey(HKEY_LOCAL_MACHINE, handle) != ERROR_SUCCESS) return false;
  g_redirected_key = key;
  return true;
}

bool machine_settings_redirected() {
  return !g_redirected_key.empty();
}

std::string machine_hive() {
  return g_redirected_key.empty() ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER\\" + g_redirected_key;
}

bool read_machine_text(const char* key, const char* value, std::string& text) {
  HKEY handle = nullptr;
  if (!open_machine_key(key, handle)) return false;
  wchar_t data[1024] = {};
  // One wchar_t of the 1024 is held back, which offers 2046 bytes. A longer value makes the query
  // fail, and the function answers false instead of a shortened text.
  DWORD size = sizeof data - sizeof data[0];
  DWORD type = 0;
  LONG result = RegQueryValueExW(handle, wide_from_utf8(value).c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  // size now holds the bytes stored, so 10 bytes give 5 characters.
  std::wstring stored(data, size / sizeof data[0]);
  // A stored text need not end with a NUL, and may hold one before its end.
  std::wstring::size_type end = stored.find(L'\0');
  if (end != std::wstring::npos) stored.resize(end);
  text = utf8_from_wide(stored);
  return true;
}

bool read_machine_number(const char* key, const char* value, unsigned long& number) {
  HKEY handle = nullptr;
  if (!open_machine_key(key, handle)) return false;
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = 0;
  LONG result = RegQueryValueExW(handle, wide_from_utf8(value).c_str(), nullptr, &type,
                                 reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(handle);
  // A value of any other length than four bytes is refused, and number keeps what the caller had
  // in it.
  if (result != ERROR_SUCCESS || size != sizeof data) return false;
  number = data;
  return true;
}

std::string suite_root() {
  std::string maker;
  std::string name;
  // Both names must be present and not empty. If one is missing, the other is dropped too and both
  // come from the same fall-back pair, chosen by whether the legacy key opens.
  if (!read_machine_text(kSuiteKey, "MfgName", maker) ||
      !read_machine_text(kSuiteKey, "KeyName", name) || maker.empty() || name.empty()) {
    HKEY legacy = nullptr;
    bool is_legacy = open_machine_key(kLegacySuiteKey, legacy);
    if (legacy != nullptr) RegCloseKey(legacy);
    maker = is_legacy ? "Kestrand" : "Corvane";
    name = is_legacy ? "ZERN" : "Quorra";
  }
  return "SOFTWARE\\" + maker + "\\" + name + "\\CurrentVersion";
}

bool visa_present() {
  std::string root = suite_root();
  HKEY handle = nullptr;
  if (!open_machine_key(root.c_str(), handle)) return false;
  RegCloseKey(handle);
  unsigned long flag = 0;
  // The first flag that can be read decides, even when it is 0; the second name is tried just when
  // the first is unreadable.
  if (read_machine_number(root.c_str(), "QuorraVisaPresent", flag)) return flag != 0;
  if (read_machine_number(root.c_str(), "KestrandVisaPresent", flag)) return flag != 0;
  return true;
}

}  // namespace tessera_host
