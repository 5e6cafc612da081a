#include "boards/ni_enumeration.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "contract/binary_interface.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "settings/base_anchor.h"

namespace brisel {

namespace {

constexpr char kEnumerationLibrary[] = "GPIBN32.DLL";
constexpr char kEnumerationExport[] = "EnumerateGpibInterfaces";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr char kNiVersionValue[] = "CurrentVersion";
enum : uint32_t { kVersionReadSize = 32 };
// Room for a directory of up to 259 UTF-16 units in UTF-8, and the file name after it.
constexpr std::size_t kLibraryPathSize = utf8_size_for_units(kSettingsTextSize) + 16;

constexpr char kVersionMessageFormat[] =
    "This interface requires the installation of the\nNational Instruments NI-488.2 GPIB "
    "software for\nproper operation.\n\nYou currently have version %s of the NI-488.2 "
    "GPIB\ndrivers installed.\n\nYou need to install version %s or later before you "
    "can\nconfigure this type of interface.\n";
constexpr char kVersionCaption[] = "Incorrect NI-488.2 Software Version";

int32_t read_int32(const unsigned char* buffer, int32_t offset) {
  int32_t value = 0;
  std::memcpy(&value, buffer + offset, sizeof value);
  return value;
}

// A directory of the search, by full path: one that depends on the current directory or
// drive ("", ".", "bin", "\\bin", "C:bin") is skipped, as is one whose path would not fit.
Libraries::Handle load_from(Libraries& libraries, const char* directory) {
  if (!is_fully_qualified(directory)) return nullptr;
  std::size_t length = std::strlen(directory);
  const char* separator =
      length > 0 && (directory[length - 1] == '\\' || directory[length - 1] == '/') ? "" : "\\";
  char path[kLibraryPathSize];
  int formed =
      std::snprintf(path, sizeof path, "%s%s%s", directory, separator, kEnumerationLibrary);
  if (formed < 0 || static_cast<std::size_t>(formed) >= sizeof path) return nullptr;
  return libraries.load(path);
}

// Finds the library as the system's search would, less the current directory: the host
// program's directory, the system directory, the 16-bit system directory, the Windows
// directory, then each directory on PATH, each tried by full path. So neither the current
// directory nor the host's SetDllDirectory, nor a loader that cannot confine its search
// (Windows 7 without its loader update), changes which library is loaded.
Libraries::Handle load_enumeration_library(Libraries& libraries) {
  char directory[kLibraryPathSize];
  if (libraries.application_directory(directory, sizeof directory)) {
    if (Libraries::Handle library = load_from(libraries, directory)) return library;
  }
  if (libraries.system_directory(directory, sizeof directory)) {
    if (Libraries::Handle library = load_from(libraries, directory)) return library;
  }
  if (libraries.windows_directory(directory, sizeof directory)) {
    char system16[kLibraryPathSize];
    int formed = std::snprintf(system16, sizeof system16, "%s\\System", directory);
    if (formed > 0 && static_cast<std::size_t>(formed) < sizeof system16) {
      if (Libraries::Handle library = load_from(libraries, system16)) return library;
    }
    if (Libraries::Handle library = load_from(libraries, directory)) return library;
  }
  const std::string search_path = libraries.search_path();
  std::size_t start = 0;
  while (start <= search_path.size()) {
    std::size_t end = search_path.find(';', start);
    if (end == std::string::npos) end = search_path.size();
    const std::string entry = search_path.substr(start, end - start);
    if (Libraries::Handle library = load_from(libraries, entry.c_str())) return library;
    start = end + 1;
  }
  return nullptr;
}

// Runs the enumeration call on a buffer of its own and sets the flag of every reported
// board below limit. False when the call could not be made at all.
bool run_enumeration(ModuleContext& context, int32_t* flags, int32_t limit) {
  Libraries& libraries = context.platform.libraries;
  Memory& memory = context.platform.memory;

  // A library of that name in the current directory is never loaded.
  Libraries::Handle library = load_enumeration_library(libraries);
  if (library == nullptr) return false;
  auto enumerate = reinterpret_cast<EnumerateGpibInterfacesFn>(
      libraries.find_symbol(library, kEnumerationExport));
  if (enumerate == nullptr) {
    libraries.release(library);
    return false;
  }
  auto* buffer = static_cast<unsigned char*>(memory.allocate(kEnumerationBufferSize));
  if (buffer == nullptr) {
    libraries.release(library);
    return false;
  }

  int32_t count = 0;
  if (enumerate(buffer) != 0) count = read_int32(buffer, kEnumerationCountOffset);
  // The buffer holds 100 records; a larger count must not reach past it.
  if (count > kEnumerationRecordCount) count = kEnumerationRecordCount;
  for (int32_t record = 0; record < count; ++record) {
    int32_t board =
        read_int32(buffer, kEnumerationRecordStride * record + kEnumerationBoardNumberOffset);
    if (board >= 0 && board < limit) flags[board] = 1;
  }

  libraries.release(library);
  memory.release(buffer);
  return true;
}

// The installed NI-488.2 version, cut to version_size - 1 characters; a stored text need
// not end with a NUL.
void read_ni_version(ModuleContext& context, char* version_text, int32_t version_size) {
  Registry& registry = context.platform.registry;
  ScopedKey key(registry);
  if (!key.open(kNiKey)) return;
  char stored[kVersionReadSize];
  uint32_t size = sizeof stored;
  if (registry.query_value(key.get(), kNiVersionValue, stored, &size) != Registry::Query::ok) {
    return;
  }
  uint32_t length = size;
  if (length >= static_cast<uint32_t>(version_size)) length = version_size - 1;
  uint32_t copied = 0;
  while (copied < length && stored[copied] != '\0') {
    version_text[copied] = stored[copied];
    ++copied;
  }
  version_text[copied] = '\0';
}

}  // namespace

void enumerate_ni_boards(ModuleContext& context, int32_t* flags, int32_t limit, char* version_text,
                         int32_t version_size) {
  for (int32_t board = 0; board < limit; ++board) flags[board] = 0;
  if (version_size > 0) version_text[0] = '\0';
  // The version is asked for only when the enumeration call could be made.
  if (!run_enumeration(context, flags, limit)) return;
  if (version_size > 0) read_ni_version(context, version_text, version_size);
}

int ni_version_ok(ModuleContext& context) {
  if (context.boards.forced_board_count != 0) return 1;
  // A plain byte-wise string comparison, not a numeric one of version components.
  const unsigned char* version =
      reinterpret_cast<const unsigned char*>(context.boards.ni_version_text);
  const unsigned char* minimum = reinterpret_cast<const unsigned char*>(kMinimumNiVersion);
  while (*version != '\0' && *version == *minimum) {
    ++version;
    ++minimum;
  }
  return *version >= *minimum ? 1 : 0;
}

void show_ni_version_message(ModuleContext& context) {
  const Message message{
      kVersionCaption,
      format_text(kVersionMessageFormat, context.boards.ni_version_text, kMinimumNiVersion)};
  show_message(context.platform.user, message, kBoxTaskModalStop);
}

}  // namespace brisel
