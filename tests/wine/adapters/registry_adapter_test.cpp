// The Windows registry adapter's answers, from the real registry calls: which error codes
// mean a missing value and which mean one too large for its buffer.
#include <string>

#include "platform/win32/win32_platform.h"
#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

// The tests reach this key both through the adapter and through raw calls under
// HKEY_LOCAL_MACHINE, so that what one side writes can be checked from the other.
constexpr char kKey[] = "SOFTWARE\\AdapterTest";

class RegistryAdapterTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    // If this fails, the test body is skipped but TearDown still runs, which is why TearDown
    // checks the key for null.
    ASSERT_TRUE(registry.create_key(kKey, &key));
  }
  void TearDown() override {
    if (key != nullptr) registry.close_key(key);
  }

  brisel::Win32Registry registry;
  brisel::Registry::Key key = nullptr;
};

TEST_F(RegistryAdapterTest, KeysOpenOnlyWhenTheyExist) {
  brisel::Registry::Key other = nullptr;
  EXPECT_FALSE(registry.open_key("SOFTWARE\\NoSuchKey", &other));
  EXPECT_TRUE(registry.open_key(kKey, &other));
  // This is a second handle to the same key; the fixture's own stays open until TearDown.
  registry.close_key(other);
}

TEST_F(RegistryAdapterTest, QueryAnswersOkMissingOrTooLarge) {
  using Query = brisel::Registry::Query;
  struct Case {
    const char* label;
    std::size_t stored_length;  // characters of a stored REG_SZ; 0: no value
    uint32_t buffer_size;
    Query expected;
    uint32_t size_after;  // on success: the bytes stored, its NUL included
  };
  // The NUL needs room too: 259 characters take 260 bytes and fit, 260 take 261 and do not. The
  // 32-byte rows show the same edge, so the limit follows the size passed in.
  const Case cases[] = {
      {"missing value", 0, 260, Query::missing, 0},
      {"259 characters in 260 bytes", 259, 260, Query::ok, 260},
      {"260 characters in 260 bytes", 260, 260, Query::too_large, 0},
      {"300 characters in 260 bytes", 300, 260, Query::too_large, 0},
      {"31 characters in 32 bytes", 31, 32, Query::ok, 32},
      {"32 characters in 32 bytes", 32, 32, Query::too_large, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the row before stored. The result is ignored, since on the first pass there is
    // nothing to delete.
    registry.delete_value(key, "Text");
    if (c.stored_length > 0) {
      ASSERT_TRUE(registry.set_string(key, "Text", std::string(c.stored_length, 't').c_str()));
    }
    std::string buffer(c.buffer_size, '\0');
    // The size goes in as the buffer's capacity and comes out as the bytes stored, so each row
    // sets it afresh.
    uint32_t size = c.buffer_size;
    EXPECT_EQ(registry.query_value(key, "Text", &buffer[0], &size), c.expected);
    // The size is checked on success alone; the 0 in the other rows is never compared.
    if (c.expected == Query::ok) {
      EXPECT_EQ(size, c.size_after);
    }
  }
}

TEST_F(RegistryAdapterTest, WideQueryGivesTheTextWholeWhereTheAnsiOneCannot) {
  // "Łódź": the system code page (1252 in these tests) holds only its "ó".
  const wchar_t stored[] = L"C:\\\u0141\u00F3d\u017A";
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kKey, &raw), ERROR_SUCCESS);
  // Written with the raw wide call because set_string takes narrow text. The size is in bytes with
  // the NUL: eight units, 16 bytes.
  ASSERT_EQ(RegSetValueExW(raw, L"BaseDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(stored),
                           sizeof stored),
            ERROR_SUCCESS);
  RegCloseKey(raw);
  using Query = brisel::Registry::Query;
  wchar_t wide[16] = {};
  // In bytes, not units: 32 for the sixteen units of the buffer.
  uint32_t size = sizeof wide;
  ASSERT_EQ(registry.query_value_wide(key, "BaseDir", wide, &size), Query::ok);
  EXPECT_EQ(size, sizeof stored);
  EXPECT_EQ(std::wstring(wide), stored);
  char ansi[16] = {};
  size = sizeof ansi;
  // The ANSI query still answers ok, so its result alone does not tell that letters were lost; the
  // text has to be converted back and compared.
  ASSERT_EQ(registry.query_value(key, "BaseDir", ansi, &size), Query::ok);
  wchar_t back[16] = {};
  MultiByteToWideChar(CP_ACP, 0, ansi, -1, back, 16);
  EXPECT_NE(std::wstring(back), stored) << "the ANSI call names another folder: " << ansi;
  size = 8;  // four units: too small
  EXPECT_EQ(registry.query_value_wide(key, "BaseDir", wide, &size), Query::too_large);
  // The size is in and out, so it is set again before the next query.
  size = sizeof wide;
  EXPECT_EQ(registry.query_value_wide(key, "NoSuchValue", wide, &size), Query::missing);
}

TEST_F(RegistryAdapterTest, WritesStoreTheTypesAndSizesTheModuleReliesOn) {
  ASSERT_TRUE(registry.set_string(key, "Name", "Quorra"));
  ASSERT_TRUE(registry.set_dword(key, "Flag", 5));
  HKEY raw = nullptr;
  ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, kKey, &raw), ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  // With no data buffer the call reports just the type and the size, so the size may start at 0.
  EXPECT_EQ(RegQueryValueExA(raw, "Name", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, 7u);  // the terminating NUL counts
  DWORD flag = 0;
  // From here a buffer is passed, so the size must hold its capacity, not the 7 left by the query
  // for "Name".
  size = sizeof flag;
  EXPECT_EQ(RegQueryValueExA(raw, "Flag", nullptr, &type, reinterpret_cast<BYTE*>(&flag), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(flag, 5u);
  RegCloseKey(raw);

  uint32_t value = 0;
  uint32_t value_size = sizeof value;
  // The same query reads a REG_DWORD as its four raw bytes, with no NUL counted.
  EXPECT_EQ(registry.query_value(key, "Flag", &value, &value_size), brisel::Registry::Query::ok);
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(value_size, 4u);
}

TEST_F(RegistryAdapterTest, DeletingAnswersWhetherThereWasAValue) {
  ASSERT_TRUE(registry.set_dword(key, "Flag", 1));
  EXPECT_TRUE(registry.delete_value(key, "Flag"));
  // The first call removed the value, so the second has nothing to delete and must answer false.
  EXPECT_FALSE(registry.delete_value(key, "Flag"));
}

}  // namespace
}  // namespace brisel_wine
