// The registry values of the suite, the NI software and the simulated enumeration library,
// written to and read from HKEY_LOCAL_MACHINE (a test's scratch HKLM).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace brisel_wine {

inline constexpr char kSuiteKey[] = "SOFTWARE\\Corvane\\Quorra";
inline constexpr char kSuiteRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
inline constexpr char kLegacyKey[] = "SOFTWARE\\Kestrand\\ZERN";
inline constexpr char kLegacyRoot[] = "SOFTWARE\\Kestrand\\ZERN\\CurrentVersion";
inline constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";

// Plain access to HKLM\path.
bool create_key(const std::string& path);
bool key_exists(const std::string& path);
bool set_string(const std::string& path, const char* name, const std::string& text);
bool set_dword(const std::string& path, const char* name, DWORD value);
std::optional<std::string> read_string(const std::string& path, const char* name);
std::optional<DWORD> read_dword(const std::string& path, const char* name);

// "BaseDir" under the root (the default root unless another is given).
bool set_base_directory(const std::string& directory, const std::string& root = kSuiteRoot);
// "QuorraVisaPresent" under the root.
bool set_visa_present(DWORD value, const std::string& root = kSuiteRoot);
// The installed NI-488.2 version, "CurrentVersion".
bool set_ni_version(const std::string& version);
// The boards that the simulated GPIBN32.DLL reports, as a list like "0,1" ("" for none).
bool set_simulated_boards(const std::string& boards);
// What the simulated EnumerateGpibInterfaces answers.
bool set_simulated_answer(DWORD answer);

}  // namespace brisel_wine
