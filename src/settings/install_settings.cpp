#include "settings/install_settings.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "contract/module_context.h"
#include "settings/base_anchor.h"
#include "settings/path_text.h"
#include "settings/registry_text.h"

namespace brisel {

namespace {

constexpr const char kSuiteKey[] = "SOFTWARE\\Corvane\\Quorra";
constexpr const char kLegacyKey[] = "SOFTWARE\\Kestrand\\ZERN";
constexpr const char kRootFormat[] = "SOFTWARE\\%s\\%s\\CurrentVersion";
constexpr const char kDefaultBaseDirectory[] = ".";

bool format_root(char* root, const char* manufacturer, const char* key_name) {
  int length = std::snprintf(root, kSettingsTextSize, kRootFormat, manufacturer, key_name);
  // snprintf returns the length the whole text needs, so a result equal to kSettingsTextSize means
  // the terminator took the place of the last character and the root was cut.
  return length >= 0 && length < kSettingsTextSize;
}

bool root_fits(const char* manufacturer, const char* key_name) {
  char probe[kSettingsTextSize];
  return format_root(probe, manufacturer, key_name);
}

bool read_stored_names(Registry& registry, char* manufacturer, char* key_name) {
  ScopedKey key(registry);
  // On this return the buffers are not touched, so the caller must have emptied them beforehand.
  if (!key.open(kSuiteKey)) return false;
  query_text(registry, key.get(), "MfgName", manufacturer, kSettingsTextSize);
  query_text(registry, key.get(), "KeyName", key_name, kSettingsTextSize);
  // query_text leaves an empty string on any failure, so this one test covers names that are
  // missing, too large or stored empty.
  return manufacturer[0] != '\0' && key_name[0] != '\0';
}

void store_names(Registry& registry, const char* manufacturer, const char* key_name) {
  ScopedKey key(registry);
  if (!key.create(kSuiteKey)) return;
  registry.set_string(key.get(), "MfgName", manufacturer);
  registry.set_string(key.get(), "KeyName", key_name);
}

}  // namespace

void resolve_install_names(ModuleContext& context, char manufacturer[kSettingsTextSize],
                           char key_name[kSettingsTextSize]) {
  Registry& registry = context.platform.registry;
  bool legacy = false;
  {
    ScopedKey key(registry);
    legacy = key.open(kLegacyKey);
  }

  manufacturer[0] = '\0';
  key_name[0] = '\0';
  bool stored = read_stored_names(registry, manufacturer, key_name);
  if (stored && root_fits(manufacturer, key_name)) return;

  std::snprintf(manufacturer, kSettingsTextSize, "%s", legacy ? "Kestrand" : "Corvane");
  std::snprintf(key_name, kSettingsTextSize, "%s", legacy ? "ZERN" : "Quorra");
  // Names too long to form a root are not usable, but they are the installation's own:
  // use the fall-back pair for this process without overwriting them.
  if (!stored) store_names(registry, manufacturer, key_name);
}

const char* registry_root(ModuleContext& context) {
  InstallSettings& settings = context.settings;
  if (!settings.root_done) {
    char manufacturer[kSettingsTextSize];
    char key_name[kSettingsTextSize];
    resolve_install_names(context, manufacturer, key_name);
    if (!format_root(settings.root, manufacturer, key_name)) settings.root[0] = '\0';
    settings.root_done = true;
  }
  return settings.root;
}

const char* base_directory(ModuleContext& context) {
  InstallSettings& settings = context.settings;
  if (!settings.base_directory_done) {
    Registry& registry = context.platform.registry;
    settings.base_directory[0] = '\0';
    settings.base_directory_unusable = false;
    ScopedKey key(registry);
    Registry::Query result = Registry::Query::missing;
    if (key.open(registry_root(context))) {
      // Through the wide call: the system code page may not hold every character of it.
      result = query_wide_text(registry, key.get(), "BaseDir", kSettingsTextSize,
                               settings.base_directory, sizeof settings.base_directory);
    }
    if (result == Registry::Query::too_large) {
      // A cut text would name another directory; paths under it cannot be formed.
      settings.base_directory_unusable = true;
    } else if (result != Registry::Query::ok) {
      std::snprintf(settings.base_directory, sizeof settings.base_directory, "%s",
                    kDefaultBaseDirectory);
    }
    settings.base_directory_done = true;
  }
  return settings.base_directory;
}

bool path_under_base_directory(ModuleContext& context, const char* relative_path,
                               char (&path)[kPathTextSize]) {
  const char* base = base_directory(context);
  const std::size_t size = sizeof path;
  path[0] = '\0';
  if (context.settings.base_directory_unusable) return false;
  char host_directory[kPathTextSize];
  bool host_known =
      context.platform.libraries.application_directory(host_directory, sizeof host_directory);
  char anchored[kBaseDirectoryTextSize + kPathTextSize];
  if (!anchor_base_directory(base, host_known ? host_directory : nullptr, anchored,
                             sizeof anchored)) {
    return false;
  }
  int length = std::snprintf(path, size, "%s%s", anchored, relative_path);
  if (length < 0 || static_cast<std::size_t>(length) >= size ||
      utf16_length(path) >= static_cast<std::size_t>(kPathCharacters)) {
    path[0] = '\0';
    return false;
  }
  return true;
}

int visa_present(ModuleContext& context) {
  InstallSettings& settings = context.settings;
  if (!settings.visa_present_done) {
    Registry& registry = context.platform.registry;
    uint32_t value = 0;
    ScopedKey key(registry);
    if (key.open(registry_root(context))) {
      uint32_t size = sizeof value;
      if (registry.query_value(key.get(), "QuorraVisaPresent", &value, &size) !=
          Registry::Query::ok) {
        // The failed query may have left something in value, so both arguments are reset before
        // the second try.
        value = 0;
        size = sizeof value;
        if (registry.query_value(key.get(), "KestrandVisaPresent", &value, &size) !=
            Registry::Query::ok) {
          // With neither value stored, VISA counts as present; if the root key itself cannot be
          // opened, the answer stays 0.
          value = 1;
        }
        // Moves the setting to its new name, so the next lookup in a fresh context succeeds at the
        // first query.
        registry.delete_value(key.get(), "KestrandVisaPresent");
        registry.set_dword(key.get(), "QuorraVisaPresent", value);
      }
    }
    settings.visa_present = value != 0 ? 1 : 0;
    settings.visa_present_done = true;
  }
  return settings.visa_present;
}

}  // namespace brisel
