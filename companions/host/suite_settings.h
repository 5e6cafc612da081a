// The suite's installation settings as the host reads them (it never writes them except
// when setting up a simulated installation).
#pragma once

#include <string>

namespace tessera_host {

constexpr const char* kSuiteKey = "SOFTWARE\\Corvane\\Quorra";
constexpr const char* kLegacySuiteKey = "SOFTWARE\\Kestrand\\ZERN";
constexpr const char* kNiKey = "SOFTWARE\\National Instruments\\NI-488.2M";

// Makes HKEY_CURRENT_USER\<key> (created when missing) stand in for HKEY_LOCAL_MACHINE in
// the whole process, the plug-in and its libraries included.
bool redirect_machine_settings(const std::string& key);
// Whether --hklm is in force, and the hive it names: "HKEY_LOCAL_MACHINE" or
// "HKEY_CURRENT_USER\<key>".
bool machine_settings_redirected();
std::string machine_hive();

// A REG_SZ value under HKEY_LOCAL_MACHINE, in UTF-8; false when the key or value cannot be read.
bool read_machine_text(const char* key, const char* value, std::string& text);
// A REG_DWORD value under HKEY_LOCAL_MACHINE.
bool read_machine_number(const char* key, const char* value, unsigned long& number);

// The registry root "SOFTWARE\<MfgName>\<KeyName>\CurrentVersion", with the suite's
// fall-back names when the stored ones are missing.
std::string suite_root();

// Whether the suite's VISA is installed: the stored flag, 1 when none is stored yet,
// 0 when the root key does not exist.
bool visa_present();

}  // namespace tessera_host
