/*
 * Answers the board enumeration call from a script held in one global, because the exported C
 * function gets no argument that could lead it to a test's own object. A test first installs the
 * fake, which resets the script, and then adjusts the returned reference; a later call reads the
 * script and writes records and a count into the caller's buffer. Placing the library at another
 * path reuses the same function and script without a reset.
 */
#include "fake_enumeration.h"

#include <cstdio>
#include <cstring>

#include "contract/binary_interface.h"

namespace brisel::fakes {

namespace {

FakeEnumeration g_enumeration;

// Goes through memcpy because an offset into a byte buffer need not be aligned for an int32_t.
void write_int32(unsigned char* buffer, int32_t offset, int32_t value) {
  std::memcpy(buffer + offset, &value, sizeof value);
}

// Fills records and count whatever it answers, so that a test sees what the module reads
// from a failed call.
extern "C" int fake_enumerate_gpib_interfaces(void* buffer) {
  FakeEnumeration& script = g_enumeration;
  ++script.calls;
  script.last_buffer = buffer;
  auto* bytes = static_cast<unsigned char*>(buffer);
  std::size_t records = script.boards.size();
  // Boards past the limit get no record, but the default count below still reports boards.size().
  if (records > kEnumerationRecordCount) records = kEnumerationRecordCount;
  for (std::size_t k = 0; k < records; ++k) {
    unsigned char* record = bytes + kEnumerationRecordStride * k;
    std::memset(record, 0, kEnumerationRecordStride);
    std::snprintf(reinterpret_cast<char*>(record), kEnumerationBoardNumberOffset, "GPIB%d",
                  static_cast<int>(script.boards[k]));
    write_int32(record, kEnumerationBoardNumberOffset, script.boards[k]);
  }
  write_int32(bytes, kEnumerationCountOffset,
              script.count.value_or(static_cast<int32_t>(script.boards.size())));
  return script.answer;
}

}  // namespace

FakeEnumeration& fake_enumeration() {
  return g_enumeration;
}

FakeEnumeration& install_fake_enumeration(FakeLibraries& libraries, EnumerationLibrary kind) {
  // Assigning keeps the object's address, so references handed out earlier stay valid and see the
  // reset script.
  g_enumeration = FakeEnumeration{};
  FakeLibrary library;
  // Without the export the library still loads, and the symbol lookup is what returns null.
  if (kind != EnumerationLibrary::without_export) {
    library.symbols["EnumerateGpibInterfaces"] =
        reinterpret_cast<void*>(&fake_enumerate_gpib_interfaces);
  }
  libraries.libraries[kind == EnumerationLibrary::only_in_current_directory
                          ? kCurrentDirectoryEnumerationPath
                          : kInstalledEnumerationPath] = library;
  return g_enumeration;
}

void place_fake_enumeration_at(FakeLibraries& libraries, const std::string& full_path) {
  FakeLibrary library;
  library.symbols["EnumerateGpibInterfaces"] =
      reinterpret_cast<void*>(&fake_enumerate_gpib_interfaces);
  libraries.libraries[full_path] = library;
}

}  // namespace brisel::fakes
