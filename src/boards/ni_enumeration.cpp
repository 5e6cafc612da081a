#include "boards/ni_enumeration.h"

#include <cstdio>
#include <cstring>

#include "contract/binary_interface.h"
#include "contract/module_context.h"

namespace brisel {

namespace {

constexpr char kEnumerationLibrary[] = "GPIBN32.DLL";
constexpr char kEnumerationExport[] = "EnumerateGpibInterfaces";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr char kNiVersionValue[] = "CurrentVersion";
enum : uint32_t { kVersionReadSize = 32, kLibraryPathSize = 260 };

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

// Loads the library from the application directory, then system32, and from nowhere else.
// Where the loader cannot confine its search to those two (Windows 7 without its loader
// update), each is tried by full path in the same order; a directory whose path does not
// fit is skipped, never cut.
Libraries::Handle load_enumeration_library(Libraries& libraries) {
  Libraries::SafeLoad safe = libraries.load_from_safe_directories(kEnumerationLibrary);
  if (safe.library != nullptr || !safe.search_unsupported) return safe.library;
  bool (Libraries::*const directories[])(char*, uint32_t) = {&Libraries::application_directory,
                                                             &Libraries::system_directory};
  for (auto directory_of : directories) {
    char directory[kLibraryPathSize];
    if (!(libraries.*directory_of)(directory, sizeof directory)) continue;
    char path[kLibraryPathSize];
    int length = std::snprintf(path, sizeof path, "%s\\%s", directory, kEnumerationLibrary);
    if (length < 0 || static_cast<uint32_t>(length) >= sizeof path) continue;
    if (Libraries::Handle library = libraries.load(path)) return library;
  }
  return nullptr;
}

// Runs the enumeration call on a buffer of its own and sets the flag of every reported
// board below limit. False when the call could not be made at all.
bool run_enumeration(ModuleContext& context, int32_t* flags, int32_t limit) {
  Libraries& libraries = context.platform.libraries;
  Memory& memory = context.platform.memory;

  // A library of that name in the current directory or on PATH is never loaded.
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
  std::snprintf(context.message_buffer, sizeof context.message_buffer, kVersionMessageFormat,
                context.boards.ni_version_text, kMinimumNiVersion);
  context.platform.user.message_box(nullptr, context.message_buffer, kVersionCaption,
                                    kBoxTaskModalStop);
}

}  // namespace brisel
