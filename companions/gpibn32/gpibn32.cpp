// A simulated NI GPIB installation: EnumerateGpibInterfaces reports the boards named by the
// settings under HKLM "SOFTWARE\National Instruments\NI-488.2M":
//   "SimulatedBoards" (REG_SZ)   board numbers separated by commas, e.g. "0,1"; none when
//                                missing or empty
//   "SimulatedAnswer" (REG_DWORD) what the call returns; 1 when missing (0 simulates a
//                                failed call, which still fills the buffer)
//   "SimulatedCount" (REG_DWORD)  the record count written, in place of the number of boards
// Read through HKEY_LOCAL_MACHINE on every call, so a redirect of that key applies.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "contract/binary_interface.h"

namespace {

constexpr char kSettingsKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
enum : DWORD { kBoardsTextSize = 1024 };

struct Settings {
  char boards[kBoardsTextSize] = {};
  int32_t answer = 1;
  bool has_count = false;
  int32_t count = 0;
};

bool query_dword(HKEY key, const char* name, int32_t* value) {
  DWORD type = 0;
  DWORD data = 0;
  DWORD size = sizeof data;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data) {
    return false;
  }
  *value = static_cast<int32_t>(data);
  return true;
}

Settings read_settings() {
  Settings settings;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return settings;
  }
  DWORD type = 0;
  DWORD size = kBoardsTextSize - 1;  // room for a NUL the stored text may lack
  if (RegQueryValueExA(key, "SimulatedBoards", nullptr, &type,
                       reinterpret_cast<BYTE*>(settings.boards), &size) != ERROR_SUCCESS ||
      type != REG_SZ) {
    settings.boards[0] = '\0';
  } else {
    settings.boards[size] = '\0';
  }
  query_dword(key, "SimulatedAnswer", &settings.answer);
  settings.has_count = query_dword(key, "SimulatedCount", &settings.count);
  RegCloseKey(key);
  return settings;
}

void write_int32(unsigned char* buffer, int32_t offset, int32_t value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

// One record per listed number, at most the 100 the buffer holds; text that is not a
// number is skipped.
int32_t fill_records(unsigned char* buffer, const char* boards) {
  int32_t records = 0;
  const char* next = boards;
  while (*next != '\0' && records < kEnumerationRecordCount) {
    char* end = nullptr;
    long board = std::strtol(next, &end, 10);
    if (end != next) {
      unsigned char* record = buffer + kEnumerationRecordStride * records;
      wsprintfA(reinterpret_cast<char*>(record), "GPIB%ld", board);
      write_int32(record, kEnumerationBoardNumberOffset, static_cast<int32_t>(board));
      ++records;
      next = end;
    }
    while (*next != '\0' && *next != ',') ++next;
    if (*next == ',') ++next;
  }
  return records;
}

}  // namespace

extern "C" int BRISEL_CDECL EnumerateGpibInterfaces(void* buffer) {
  if (buffer == nullptr) return 0;
  Settings settings = read_settings();
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::memset(bytes, 0, kEnumerationBufferSize);
  int32_t records = fill_records(bytes, settings.boards);
  write_int32(bytes, kEnumerationCountOffset, settings.has_count ? settings.count : records);
  return settings.answer;
}

static_assert(std::is_same<decltype(&EnumerateGpibInterfaces), EnumerateGpibInterfacesFn>::value,
              "the export has the shape the module calls");
