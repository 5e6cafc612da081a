// A scratch HKEY_LOCAL_MACHINE: a fresh key under HKCU\Software\brisel-tests that stands in
// for HKLM in the whole process (the module sees it too), removed again afterwards.
#pragma once

#include <windows.h>

#include <string>

namespace brisel_wine {

inline constexpr char kScratchParent[] = "Software\\brisel-tests";

class ScratchHklm {
 public:
  // Makes HKCU\Software\brisel-tests\<name> afresh and redirects HKLM to it.
  explicit ScratchHklm(const std::string& name);
  ~ScratchHklm();
  ScratchHklm(const ScratchHklm&) = delete;
  ScratchHklm& operator=(const ScratchHklm&) = delete;

  bool ok() const { return key_ != nullptr; }
  // The scratch key's path under HKCU, for a child process to redirect its own HKLM.
  const std::string& subkey() const { return subkey_; }

 private:
  std::string subkey_;
  HKEY key_ = nullptr;
};

// Redirects this process's HKLM to an existing key under HKCU (a child process joining a
// test's scratch registry). The redirection lasts until the process ends.
bool redirect_hklm_to(const std::string& hkcu_subkey);

}  // namespace brisel_wine
