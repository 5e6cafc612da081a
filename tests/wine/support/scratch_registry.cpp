/*
 * Creates a key under HKCU and makes the process see it as HKEY_LOCAL_MACHINE until destruction.
 */
#include "scratch_registry.h"

namespace brisel_wine {

ScratchHklm::ScratchHklm(const std::string& name)
    : subkey_(std::string(kScratchParent) + "\\" + name) {
  // Clears values left by a run that ended before its destructor.
  RegDeleteTreeA(HKEY_CURRENT_USER, subkey_.c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (RegOverridePredefKey(HKEY_LOCAL_MACHINE, key) != ERROR_SUCCESS) {
    RegCloseKey(key);
    return;
  }
  // Set only once the redirection holds, so the destructor undoes nothing that was not done.
  key_ = key;
}

ScratchHklm::~ScratchHklm() {
  if (key_ != nullptr) {
    // Null restores the real HKLM before the scratch key is closed and deleted.
    RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
    RegCloseKey(key_);
  }
  RegDeleteTreeA(HKEY_CURRENT_USER, subkey_.c_str());
}

bool redirect_hklm_to(const std::string& hkcu_subkey) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, hkcu_subkey.c_str(), 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  return RegOverridePredefKey(HKEY_LOCAL_MACHINE, key) == ERROR_SUCCESS;
}

}  // namespace brisel_wine
