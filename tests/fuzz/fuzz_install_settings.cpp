// Arbitrary registry texts, sizes and types for the installation settings: every result
// is a terminated text within its buffer, no key is left open, and a path is either whole
// or not formed at all.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <string>

#include "fake_platform.h"
#include "settings/install_settings.h"

namespace {

using brisel::fakes::FakePlatform;

constexpr char kSuite[] = "SOFTWARE\\Corvane\\Quorra";

// A value as either call may have stored it: bytes of the ANSI call or UTF-16 of the wide one.
void put_arbitrary(FakePlatform& fake, FuzzedDataProvider& input, const std::string& path,
                   const char* name) {
  if (!input.ConsumeBool()) return;
  uint32_t type = input.ConsumeIntegralInRange<uint32_t>(0, 11);
  bool wide = input.ConsumeBool();
  size_t size = input.ConsumeIntegralInRange<size_t>(0, 1200);
  std::vector<uint8_t> data = input.ConsumeBytes<uint8_t>(size);
  fake.registry.put_raw(path, name, type, std::move(data), wide);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  FakePlatform fake;
  if (input.ConsumeBool()) fake.registry.add_key("SOFTWARE\\Kestrand\\ZERN");
  if (input.ConsumeBool()) fake.registry.failing_creates.insert(kSuite);
  put_arbitrary(fake, input, kSuite, "MfgName");
  put_arbitrary(fake, input, kSuite, "KeyName");

  // The root the names lead to, computed the same way the module does, gets the rest.
  brisel::ModuleContext& context = *fake.context;
  FakePlatform probe;
  probe.registry = fake.registry;
  std::string root = brisel::registry_root(*probe.context);
  if (input.ConsumeBool()) fake.registry.add_key(root);
  put_arbitrary(fake, input, root, "BaseDir");
  put_arbitrary(fake, input, root, "QuorraVisaPresent");
  put_arbitrary(fake, input, root, "KestrandVisaPresent");

  const char* got_root = brisel::registry_root(context);
  if (std::strlen(got_root) >= brisel::kSettingsTextSize) __builtin_trap();
  if (root != got_root) __builtin_trap();
  const char* base = brisel::base_directory(context);
  if (std::strlen(base) >= brisel::kBaseDirectoryTextSize) __builtin_trap();
  int visa = brisel::visa_present(context);
  if (visa != 0 && visa != 1) __builtin_trap();

  char path[brisel::kPathTextSize];
  std::string relative = input.ConsumeRandomLengthString(300);
  if (!relative.empty() && relative.find('\0') == std::string::npos) {
    if (brisel::path_under_base_directory(context, relative.c_str(), path)) {
      // Whole: the base (anchored when it is not fully qualified) and all of relative.
      std::string formed(path);
      if (formed.size() < relative.size() ||
          formed.compare(formed.size() - relative.size(), relative.size(), relative) != 0) {
        __builtin_trap();
      }
    } else if (path[0] != '\0') {
      __builtin_trap();
    }
  }
  if (fake.registry.open_keys() != 0 || probe.registry.open_keys() != 0) __builtin_trap();
  return 0;
}
