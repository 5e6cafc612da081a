#include "settings/install_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_platform.h"

namespace brisel {
namespace {

constexpr char kSuite[] = "SOFTWARE\\Corvane\\Quorra";
constexpr char kLegacy[] = "SOFTWARE\\Kestrand\\ZERN";
// The root that the default pair gives. Tests that store no names must put BaseDir and the VISA
// values under this key for them to be found.
constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";

// GoogleTest constructs a new fixture for each test, so a root or flag kept in one test's context
// cannot reach the next.
class InstallSettingsTest : public ::testing::Test {
 protected:
  fakes::FakePlatform fake;
  ModuleContext& context() { return *fake.context; }
};

TEST_F(InstallSettingsTest, StoredNamesAreUsedAndNothingIsWritten) {
  fake.registry.put_string(kSuite, "MfgName", "Acme");
  fake.registry.put_string(kSuite, "KeyName", "Tools");
  // The legacy key is present too, which shows that a complete stored pair wins over it.
  fake.registry.add_key(kLegacy);
  EXPECT_STREQ(registry_root(context()), "SOFTWARE\\Acme\\Tools\\CurrentVersion");
  EXPECT_EQ(fake.registry.writes(), 0);
  EXPECT_EQ(fake.registry.open_keys(), 0);
}

TEST_F(InstallSettingsTest, NoSettingsGiveTheDefaultPairAndWriteIt) {
  EXPECT_STREQ(registry_root(context()), kRoot);
  EXPECT_EQ(fake.registry.string_value(kSuite, "MfgName"), "Corvane");
  EXPECT_EQ(fake.registry.string_value(kSuite, "KeyName"), "Quorra");
  EXPECT_EQ(fake.registry.values(kSuite)->at("MfgName").data.size(), 8u);  // counts the NUL
  EXPECT_EQ(fake.registry.open_keys(), 0);
}

TEST_F(InstallSettingsTest, LegacyInstallationGivesTheLegacyPair) {
  // The bare key, without any values in it, is enough to select the legacy pair. The pair is then
  // stored under the suite key.
  fake.registry.add_key(kLegacy);
  EXPECT_STREQ(registry_root(context()), "SOFTWARE\\Kestrand\\ZERN\\CurrentVersion");
  EXPECT_EQ(fake.registry.string_value(kSuite, "MfgName"), "Kestrand");
  EXPECT_EQ(fake.registry.string_value(kSuite, "KeyName"), "ZERN");
}

TEST_F(InstallSettingsTest, OneMissingNameReplacesBoth) {
  // An empty name and an absent one must be treated alike. The casts give both list elements the
  // same type; a plain nullptr beside a string literal would not deduce.
  for (const char* key_name : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    fakes::FakePlatform fresh;
    fresh.registry.put_string(kSuite, "MfgName", "Acme");
    if (key_name != nullptr) fresh.registry.put_string(kSuite, "KeyName", key_name);
    EXPECT_STREQ(registry_root(*fresh.context), kRoot);
    // Keeping Acme next to a default key name would form a mixed pair that belongs to no
    // installation, so the valid manufacturer is overwritten as well.
    EXPECT_EQ(fresh.registry.string_value(kSuite, "MfgName"), "Corvane");
    EXPECT_EQ(fresh.registry.string_value(kSuite, "KeyName"), "Quorra");
  }
}

TEST_F(InstallSettingsTest, SettingsKeyThatCannotBeCreatedStillGivesTheNames) {
  // With creation failing, the default names cannot be stored. The root must still be formed from
  // them, because the write is only a side effect of the lookup.
  fake.registry.failing_creates.insert(kSuite);
  EXPECT_STREQ(registry_root(context()), kRoot);
  EXPECT_FALSE(fake.registry.has_key(kSuite));
}

TEST_F(InstallSettingsTest, RootIsKeptAfterTheFirstCall) {
  const char* first = registry_root(context());
  fake.registry.put_string(kSuite, "MfgName", "Other");
  fake.registry.put_string(kSuite, "KeyName", "Names");
  // Compares addresses, not texts: the second call must return the same buffer. The check after it
  // shows that the buffer was not rebuilt from Other and Names.
  EXPECT_EQ(registry_root(context()), first);
  EXPECT_STREQ(first, kRoot);
}

TEST_F(InstallSettingsTest, NamesWithoutTheirNulAreTerminated) {
  // Raw values hold exactly the bytes given, here four and five with no NUL. The two also differ
  // in value type, and both must still be read as text.
  fake.registry.put_raw(kSuite, "MfgName", 1, {'A', 'c', 'm', 'e'});
  fake.registry.put_raw(kSuite, "KeyName", 3, {'T', 'o', 'o', 'l', 's'});
  EXPECT_STREQ(registry_root(context()), "SOFTWARE\\Acme\\Tools\\CurrentVersion");
}

TEST_F(InstallSettingsTest, NameFillingItsBufferWithoutNulCountsAsMissing) {
  // These 260 bytes leave no room for a terminator, so the manufacturer counts as missing. The
  // valid key name Tools is then dropped with it and the default pair is used.
  fake.registry.put_raw(kSuite, "MfgName", 1, std::vector<uint8_t>(260, 'M'));
  fake.registry.put_string(kSuite, "KeyName", "Tools");
  EXPECT_STREQ(registry_root(context()), kRoot);
}

TEST_F(InstallSettingsTest, NamesTooLongForTheRootAreNeitherCutNorOverwritten) {
  // The root would need 25 + 200 + 50 = 275 characters, more than the 259 that fit. Unlike missing
  // names, names that are merely too long stay in the registry while the default root is used.
  std::string long_name(200, 'm');
  fake.registry.put_string(kSuite, "MfgName", long_name);
  fake.registry.put_string(kSuite, "KeyName", std::string(50, 'k'));
  EXPECT_STREQ(registry_root(context()), kRoot);
  EXPECT_EQ(fake.registry.string_value(kSuite, "MfgName"), long_name);
}

TEST_F(InstallSettingsTest, RootOfExactly259CharactersFitsAndOneOf260DoesNot) {
  // "SOFTWARE\" + manufacturer + "\" + key name + "\CurrentVersion": 25 characters besides
  // the names; the root buffer holds 259 and the NUL.
  struct Case {
    std::size_t manufacturer_length;
    std::size_t key_name_length;
    bool fits;
  };
  // Each pair of rows sits on both sides of the limit: 25 + 117 + 117 = 259 fits and 25 + 117 +
  // 118 = 260 does not. The rows with a manufacturer of one character repeat this with 233 and
  // 234, showing that the sum decides and not the length of either name.
  const Case cases[] = {{117, 117, true}, {117, 118, false}, {1, 233, true}, {1, 234, false}};
  for (const Case& c : cases) {
    const std::string manufacturer(c.manufacturer_length, 'm');
    const std::string key_name(c.key_name_length, 'k');
    const std::string root = "SOFTWARE\\" + manufacturer + "\\" + key_name + "\\CurrentVersion";
    SCOPED_TRACE("root of " + std::to_string(root.size()) + " characters");
    fakes::FakePlatform fresh;
    fresh.registry.put_string(kSuite, "MfgName", manufacturer);
    fresh.registry.put_string(kSuite, "KeyName", key_name);
    EXPECT_EQ(std::string(registry_root(*fresh.context)), c.fits ? root : kRoot);
    EXPECT_EQ(fresh.registry.string_value(kSuite, "MfgName"), manufacturer);
    EXPECT_EQ(fresh.registry.string_value(kSuite, "KeyName"), key_name);
  }
}

TEST_F(InstallSettingsTest, BaseDirectoryCases) {
  struct Case {
    const char* label;
    bool root_exists;
    const char* stored;  // nullptr: no value
    const char* expected;
  };
  // A stored empty string is returned as it is. The dot is given only when the value or the whole
  // root key is missing.
  const Case cases[] = {
      {"stored", true, "C:\\Quorra", "C:\\Quorra"},
      {"stored empty", true, "", ""},
      {"value missing", true, nullptr, "."},
      {"root key missing", false, nullptr, "."},
  };
  for (const Case& c : cases) {
    fakes::FakePlatform fresh;
    if (c.root_exists) fresh.registry.add_key(kRoot);
    if (c.stored != nullptr) fresh.registry.put_string(kRoot, "BaseDir", c.stored);
    EXPECT_STREQ(base_directory(*fresh.context), c.expected) << c.label;
    EXPECT_EQ(fresh.registry.open_keys(), 0) << c.label;
  }
}

TEST_F(InstallSettingsTest, BaseDirectoryTooLongFormsNoPath) {
  fake.registry.put_string(kRoot, "BaseDir", std::string(300, 'd'));
  char path[kPathTextSize];
  EXPECT_FALSE(path_under_base_directory(context(), "\\plinth\\tarnex32.dll", path));
  EXPECT_STREQ(path, "");
}

TEST_F(InstallSettingsTest, BaseDirectoryFillingItsBufferWithoutNulFormsNoPath) {
  fake.registry.put_raw(kRoot, "BaseDir", 1, std::vector<uint8_t>(260, 'd'));
  char path[kPathTextSize];
  EXPECT_FALSE(path_under_base_directory(context(), "\\x", path));
}

TEST_F(InstallSettingsTest, PathThatWouldNotFitIsNotCut) {
  std::string base = "C:\\" + std::string(237, 'd');
  fake.registry.put_string(kRoot, "BaseDir", base);
  char path[kPathTextSize];
  EXPECT_FALSE(path_under_base_directory(context(), "\\plinth\\tarnex32.dll", path));
  EXPECT_TRUE(path_under_base_directory(context(), "\\x", path));
  EXPECT_EQ(std::string(path), base + "\\x");
}

// The base directory comes through the wide call: a name outside the system code page
// (this fake's Latin-1) arrives whole, where the ANSI call would give another folder.
TEST_F(InstallSettingsTest, BaseDirectoryOutsideTheCodePageIsReadWhole) {
  const std::string base = "C:\\Łódź\\Quorra";
  fake.registry.put_wide_string(kRoot, "BaseDir", base);
  ASSERT_EQ(fake.registry.string_value(kRoot, "BaseDir"),
            "C:\\?\xF3"
            "d?\\Quorra");
  EXPECT_EQ(std::string(base_directory(context())), base);
  char path[kPathTextSize];
  ASSERT_TRUE(path_under_base_directory(context(), "\\plinth\\tarnex32.dll", path));
  EXPECT_EQ(std::string(path), base + "\\plinth\\tarnex32.dll");
}

TEST_F(InstallSettingsTest, BaseDirectoryStoredThroughTheAnsiCallIsReadAsItsCharacters) {
  // "C:\Müller" as a Latin-1 system stores it: one byte for the ü.
  fake.registry.put_raw(kRoot, "BaseDir", 1, {'C', ':', '\\', 'M', 0xFC, 'l', 'l', 'e', 'r', 0});
  EXPECT_EQ(std::string(base_directory(context())), "C:\\M\xC3\xBCller");
}

TEST_F(InstallSettingsTest, BaseDirectoryWithAnUnpairedSurrogateFormsNoPath) {
  // No UTF-8 text names that folder: it is unusable, not the default ".".
  fake.registry.put_raw(kRoot, "BaseDir", 1, {'C', 0, ':', 0, 0x00, 0xD8, 'x', 0, 0, 0}, true);
  EXPECT_STREQ(base_directory(context()), "");
  char path[kPathTextSize];
  EXPECT_FALSE(path_under_base_directory(context(), "\\x", path));
}

// Lengths count as Windows counts them, in UTF-16 units, whatever the script: a base
// directory of up to 259 is read, a path of up to 259 is formed.
TEST_F(InstallSettingsTest, LengthsAreCountedInCharactersNotBytes) {
  const std::string kana = "\xE3\x82\xBD";      // one unit, three bytes in UTF-8
  const std::string clef = "\xF0\x9D\x84\x9E";  // two units (a surrogate pair), four bytes
  auto repeated = [](const std::string& text, std::size_t times) {
    std::string result;
    for (std::size_t i = 0; i < times; ++i) result += text;
    return result;
  };
  struct Case {
    const char* label;
    std::string base;
    bool read;
    bool path_formed;  // with "\x" after it
  };
  const Case cases[] = {
      {"259 kana", "C:\\" + repeated(kana, 256), true, false},
      {"260 kana", "C:\\" + repeated(kana, 257), false, false},
      {"path of 259 kana", "C:\\" + repeated(kana, 254), true, true},
      {"path of 260 kana", "C:\\" + repeated(kana, 255), true, false},
      {"path of 259 units in pairs", "C:\\" + repeated(clef, 127), true, true},
      {"path of 260 units in pairs", "C:\\" + repeated(clef, 127) + "d", true, false},
      {"path of 259 ASCII characters", "C:\\" + std::string(254, 'd'), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakes::FakePlatform fresh;
    fresh.registry.put_wide_string(kRoot, "BaseDir", c.base);
    EXPECT_EQ(std::string(base_directory(*fresh.context)), c.read ? c.base : "");
    char path[kPathTextSize];
    EXPECT_EQ(path_under_base_directory(*fresh.context, "\\x", path), c.path_formed);
    EXPECT_EQ(std::string(path), c.path_formed ? c.base + "\\x" : "");
  }
}

// Every form a stored base can take names one place, whatever the process's current
// directory and drive: a base that depends on them is anchored on the host program's
// directory, its root, or the root of the drive the base names.
TEST_F(InstallSettingsTest, PathsUnderEveryFormOfBaseDirectory) {
  struct Case {
    const char* label;
    const char* host;    // the host program's directory; "": not known
    const char* stored;  // nullptr: no BaseDir, so "."
    const char* path;    // nullptr: no path is formed
  };
  const Case cases[] = {
      {"absolute", "C:\\Host", "C:\\Quorra", "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"absolute, UNC host", "\\\\srv\\share\\Host", "D:\\Quorra",
       "D:\\Quorra\\plinth\\tarnex32.dll"},
      {"UNC", "C:\\Host", "\\\\srv\\suite\\Quorra", "\\\\srv\\suite\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, drive host", "C:\\Host\\bin", "\\Quorra", "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, host on another drive", "E:\\Tools", "\\Quorra",
       "E:\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, UNC host", "\\\\srv\\share\\Host\\bin", "\\Quorra",
       "\\\\srv\\share\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, host at the share's root", "\\\\srv\\share", "\\Quorra",
       "\\\\srv\\share\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, long-path host", "\\\\?\\C:\\Host", "\\Quorra",
       "\\\\?\\C:\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, long-path UNC host", "\\\\?\\UNC\\srv\\share\\Host", "\\Quorra",
       "\\\\?\\UNC\\srv\\share\\Quorra\\plinth\\tarnex32.dll"},
      {"rooted, host without a share", "\\\\srv", "\\Quorra", nullptr},
      // Windows takes either separator.
      {"absolute, forward slash", "C:\\Host", "C:/Quorra", "C:/Quorra\\plinth\\tarnex32.dll"},
      {"UNC, forward slashes", "C:\\Host", "//srv/share/Quorra",
       "//srv/share/Quorra\\plinth\\tarnex32.dll"},
      {"rooted, forward slash", "C:\\Host\\bin", "/Quorra", "C:/Quorra\\plinth\\tarnex32.dll"},
      {"rooted, forward slash, UNC host", "\\\\srv\\share\\Host", "/Quorra",
       "\\\\srv\\share/Quorra\\plinth\\tarnex32.dll"},
      {"rooted, host with forward slashes", "//srv/share/Host", "\\Quorra",
       "//srv/share\\Quorra\\plinth\\tarnex32.dll"},
      {"drive-relative, forward slash", "C:\\Host", "C:Quorra/sub",
       "C:\\Quorra/sub\\plinth\\tarnex32.dll"},
      {"drive-relative", "C:\\Host", "C:Quorra", "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"drive-relative, other drive", "C:\\Host", "d:Quorra\\sub",
       "d:\\Quorra\\sub\\plinth\\tarnex32.dll"},
      {"drive-relative, UNC host", "\\\\srv\\share\\Host", "C:Quorra",
       "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"drive alone", "E:\\Host", "C:", "C:\\plinth\\tarnex32.dll"},
      {"dot", "C:\\Host", ".", "C:\\Host\\plinth\\tarnex32.dll"},
      {"no BaseDir", "C:\\Host", nullptr, "C:\\Host\\plinth\\tarnex32.dll"},
      {"empty", "\\\\srv\\share\\Host", "", "\\\\srv\\share\\Host\\plinth\\tarnex32.dll"},
      {"relative", "C:\\Host", "suite\\sub", "C:\\Host\\suite\\sub\\plinth\\tarnex32.dll"},
      {"relative, UNC host", "\\\\srv\\share\\Host", "suite",
       "\\\\srv\\share\\Host\\suite\\plinth\\tarnex32.dll"},
      {"relative, host at a drive's root", "C:", "suite", "C:\\suite\\plinth\\tarnex32.dll"},
      {"host not known, absolute", "", "C:\\Quorra", "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"host not known, drive-relative", "", "C:Quorra", "C:\\Quorra\\plinth\\tarnex32.dll"},
      {"host not known, rooted", "", "\\Quorra", nullptr},
      {"host not known, relative", "", "suite", nullptr},
      {"host not known, no BaseDir", "", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fakes::FakePlatform fresh;
    fresh.libraries.application_directory_path = c.host;
    if (c.stored != nullptr) fresh.registry.put_string(kRoot, "BaseDir", c.stored);
    char path[kPathTextSize];
    bool formed = path_under_base_directory(*fresh.context, "\\plinth\\tarnex32.dll", path);
    EXPECT_EQ(formed, c.path != nullptr);
    EXPECT_EQ(std::string(path), c.path != nullptr ? c.path : "");
  }
}

TEST_F(InstallSettingsTest, AnchoredBaseThatWouldNotFitIsNotCut) {
  // 253 characters of host directory and a relative base: the path would need 261.
  fake.libraries.application_directory_path = "C:\\" + std::string(250, 'h');
  fake.registry.put_string(kRoot, "BaseDir", "suite");
  char path[kPathTextSize];
  EXPECT_FALSE(path_under_base_directory(context(), "\\x", path));
  EXPECT_STREQ(path, "");
}

TEST_F(InstallSettingsTest, VisaPresentCases) {
  struct Case {
    const char* label;
    bool root_exists;
    // A signed 64-bit type lets -1 mark a missing value without colliding with any 32-bit value
    // the registry can hold.
    int64_t quorra;  // -1: missing
    int64_t kestrand;
    int expected;
    int64_t quorra_after;  // -1: still missing
    bool kestrand_after;
  };
  // When only the legacy value exists, it moves to the new name and is deleted. With neither
  // value, 1 is both returned and stored. An existing new value wins and leaves the legacy one
  // alone, and 5 is reported as 1 but stays 5 in the registry. Without the root key the answer is
  // 0 and nothing is written.
  const Case cases[] = {
      {"neither value", true, -1, -1, 1, 1, false},
      {"only legacy 0", true, -1, 0, 0, 0, false},
      {"only legacy 1", true, -1, 1, 1, 1, false},
      {"quorra 0 leaves legacy", true, 0, 1, 0, 0, true},
      {"quorra 5", true, 5, -1, 1, 5, false},
      {"root missing", false, -1, -1, 0, -1, false},
  };
  for (const Case& c : cases) {
    fakes::FakePlatform fresh;
    if (c.root_exists) fresh.registry.add_key(kRoot);
    if (c.quorra >= 0) fresh.registry.put_dword(kRoot, "QuorraVisaPresent", c.quorra);
    if (c.kestrand >= 0) fresh.registry.put_dword(kRoot, "KestrandVisaPresent", c.kestrand);
    EXPECT_EQ(visa_present(*fresh.context), c.expected) << c.label;
    if (c.quorra_after < 0) {
      EXPECT_FALSE(fresh.registry.has_value(kRoot, "QuorraVisaPresent")) << c.label;
    } else {
      EXPECT_EQ(fresh.registry.dword_value(kRoot, "QuorraVisaPresent"), c.quorra_after) << c.label;
      EXPECT_EQ(fresh.registry.values(kRoot)->at("QuorraVisaPresent").type, 4u) << c.label;
    }
    EXPECT_EQ(fresh.registry.has_value(kRoot, "KestrandVisaPresent"), c.kestrand_after) << c.label;
    EXPECT_EQ(fresh.registry.open_keys(), 0) << c.label;
  }
}

TEST_F(InstallSettingsTest, VisaFlagIsKept) {
  fake.registry.put_dword(kRoot, "QuorraVisaPresent", 0);
  EXPECT_EQ(visa_present(context()), 0);
  // The stored value changes after the first call, but the result already kept in the context must
  // still be returned.
  fake.registry.put_dword(kRoot, "QuorraVisaPresent", 1);
  EXPECT_EQ(visa_present(context()), 0);
}

}  // namespace
}  // namespace brisel
