/*
 * Reads texts and numbers below HKEY_LOCAL_MACHINE and derives from them where the suite's
 * settings live and whether its VISA counts as installed. visa_present gets its path from
 * suite_root, which in turn reads two names through read_machine_text. Each read opens its key
 * afresh and nothing is cached, so a redirection affects just the reads that come after it.
 */
#include "host/suite_settings.h"

#include <windows.h>

namespace tessera_host {

bool redirect_machine_settings(const std::string& key) {
  HKEY handle = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The handle stays open for the life of the process: it is what HKLM now means.
  return RegOverridePredefKey(HKEY_LOCAL_MACHINE, handle) == ERROR_SUCCESS;
}

bool read_machine_text(const char* key, const char* value, std::string& text) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  char data[1024] = {};
  // One byte is held back for the terminator, because registry strings need not be stored with
  // one. A value of more than 1023 bytes makes the query fail, and text then stays as it was.
  DWORD size = sizeof data - 1;
  DWORD type = 0;
  LONG result =
      RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  if (result != ERROR_SUCCESS) return false;
  data[size < sizeof data ? size : sizeof data - 1] = 0;
  text = data;
  return true;
}

bool read_machine_number(const char* key, const char* value, unsigned long& number) {
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = 0;
  LONG result =
      RegQueryValueExA(handle, value, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(handle);
  // The size check turns away values shorter than four bytes, which the query itself accepts.
  // number is written only on success, so a caller's default survives a failed read.
  if (result != ERROR_SUCCESS || size != sizeof data) return false;
  number = data;
  return true;
}

std::string suite_root() {
  std::string maker;
  std::string name;
  // Both names have to be present and not empty. If one is missing the other is dropped too, so
  // the path never mixes a stored name with a fall-back one.
  if (!read_machine_text(kSuiteKey, "MfgName", maker) ||
      !read_machine_text(kSuiteKey, "KeyName", name) || maker.empty() || name.empty()) {
    HKEY legacy = nullptr;
    // The mere existence of a readable legacy key picks the fall-back pair: with it the root is
    // SOFTWARE\Kestrand\ZERN\CurrentVersion, without it SOFTWARE\Corvane\Quorra\CurrentVersion.
    bool is_legacy =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, kLegacySuiteKey, 0, KEY_READ, &legacy) == ERROR_SUCCESS;
    if (legacy != nullptr) RegCloseKey(legacy);
    maker = is_legacy ? "Kestrand" : "Corvane";
    name = is_legacy ? "ZERN" : "Quorra";
  }
  return "SOFTWARE\\" + maker + "\\" + name + "\\CurrentVersion";
}

bool visa_present() {
  std::string root = suite_root();
  HKEY handle = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, root.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  unsigned long flag = 0;
  // The first flag that can be read decides, even when it is zero: a stored QuorraVisaPresent of 0
  // answers false and the second name is not looked at.
  if (read_machine_number(root.c_str(), "QuorraVisaPresent", flag)) return flag != 0;
  if (read_machine_number(root.c_str(), "KestrandVisaPresent", flag)) return flag != 0;
  return true;
}

}  // namespace tessera_host
