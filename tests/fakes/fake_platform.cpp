/*
 * Serves profile reads, library loading and memory blocks from maps and counters that a test fills
 * and inspects. A library handle is the one-based position of its name in a list that grows with
 * each successful load, so find_symbol goes from handle to name to symbols. Texts reach the
 * caller's buffer through one helper that truncates, and functions that must refuse a short buffer
 * check the size before calling it.
 */
#include "fake_platform.h"

#include <cstdlib>
#include <cstring>

namespace brisel::fakes {

namespace {
uint32_t copy_text(const std::string& text, char* buffer, uint32_t size) {
  // Without this return, size - 1 would wrap around to the largest uint32_t.
  if (size == 0) return 0;
  uint32_t length = static_cast<uint32_t>(std::min<size_t>(text.size(), size - 1));
  std::memcpy(buffer, text.data(), length);
  buffer[length] = '\0';
  return length;
}
}  // namespace

uint32_t FakeProfile::read_string(const char* section, const char* key, const char* dflt,
                                  char* buffer, uint32_t size, const char* path) {
  paths_read.push_back(path);
  auto file = files.find(path);
  if (file != files.end()) {
    auto found_section = file->second.find(section);
    if (found_section != file->second.end()) {
      auto value = found_section->second.find(key);
      if (value != found_section->second.end()) return copy_text(value->second, buffer, size);
    }
  }
  return copy_text(dflt, buffer, size);
}

uint32_t FakeProfile::short_path(const char* path, char* buffer, uint32_t size) {
  auto found = short_forms.find(path);
  if (found == short_forms.end()) return 0;
  // A short buffer is left untouched and the needed size with the NUL is returned: an 8-character
  // form gives 9 for size 8, but 8 for size 9.
  if (found->second.size() + 1 > size) return static_cast<uint32_t>(found->second.size() + 1);
  return copy_text(found->second, buffer, size);
}

bool FakeLibraries::file_exists(const char* path, char* full_path, uint32_t full_path_size) {
  auto found = files.find(path);
  if (found == files.end()) return false;
  if (found->second.size() >= full_path_size) return false;
  copy_text(found->second, full_path, full_path_size);
  return true;
}

Libraries::Handle FakeLibraries::open(const std::string& name) {
  if (libraries.count(name) == 0) return nullptr;
  // Names are only appended, so older handles keep their index, and loading one path twice gives
  // two handles.
  handles_.push_back(name);
  ++loaded_;
  return reinterpret_cast<Handle>(handles_.size());
}

Libraries::Handle FakeLibraries::load(const char* path) {
  loaded_paths.push_back(path);
  return open(path);
}

void* FakeLibraries::find_symbol(Handle library, const char* name) {
  size_t index = reinterpret_cast<size_t>(library);
  if (index == 0 || index > handles_.size()) return nullptr;
  const FakeLibrary& found = libraries.at(handles_[index - 1]);
  auto symbol = found.symbols.find(name);
  return symbol == found.symbols.end() ? nullptr : symbol->second;
}

namespace {
bool copy_directory(const std::string& directory, char* buffer, uint32_t size) {
  // A directory that does not fit fails instead of being cut: "C:\Host" has 7 characters and needs
  // a size of at least 8.
  if (directory.empty() || directory.size() >= size) return false;
  copy_text(directory, buffer, size);
  return true;
}
}  // namespace

bool FakeLibraries::application_directory(char* buffer, uint32_t size) {
  return copy_directory(application_directory_path, buffer, size);
}

bool FakeLibraries::system_directory(char* buffer, uint32_t size) {
  return copy_directory(system_directory_path, buffer, size);
}

bool FakeLibraries::windows_directory(char* buffer, uint32_t size) {
  return copy_directory(windows_directory_path, buffer, size);
}

// The name stays in handles_, since removing it would shift the indexes behind other handles.
void FakeLibraries::release(Handle) {
  --loaded_;
}

void* FakeMemory::allocate(std::size_t size) {
  if (fail) return nullptr;
  ++live_blocks;
  return std::malloc(size);
}

void FakeMemory::release(void* block) {
  // A failed allocation counted no block, so releasing its null must not lower the count.
  if (block != nullptr) --live_blocks;
  std::free(block);
}

}  // namespace brisel::fakes
