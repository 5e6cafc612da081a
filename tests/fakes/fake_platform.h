// In-memory profile, libraries, user and memory seams, and a fixture bundling every fake
// seam with a fresh module context.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contract/module_context.h"
#include "fake_dialog_view.h"
#include "fake_registry.h"
#include "platform/platform.h"

namespace brisel::fakes {

class FakeProfile final : public Profile {
 public:
  // file path -> section -> key -> value
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> files;
  // long path -> short form; files not listed here have no short form
  std::map<std::string, std::string> short_forms;
  std::vector<std::string> paths_read;

  void put(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value) {
    files[path][section][key] = value;
  }

  uint32_t read_string(const char* section, const char* key, const char* dflt, char* buffer,
                       uint32_t size, const char* path) override;
  uint32_t short_path(const char* path, char* buffer, uint32_t size) override;
};

// A library the fake loader knows: its exported symbols by name.
struct FakeLibrary {
  std::map<std::string, void*> symbols;
};

// Paths are UTF-8 texts, as the seam has them; a load finds a library only by the exact
// path it was placed at (there is no search).
class FakeLibraries final : public Libraries {
 public:
  // Files that exist, with the full path reported for them.
  std::map<std::string, std::string> files;
  // Loadable libraries by the full path they are loaded with.
  std::map<std::string, FakeLibrary> libraries;
  // The host program's directory; empty: it cannot be had.
  std::string application_directory_path = "C:\\Host";
  // The system directory; empty: it cannot be had.
  std::string system_directory_path = "C:\\Windows\\system32";
  // The Windows directory; empty: it cannot be had.
  std::string windows_directory_path = "C:\\Windows";
  // The PATH variable.
  std::string path_variable;

  // Every load, by the path given, in order.
  std::vector<std::string> loaded_paths;
  int loaded_count() const { return loaded_; }

  void add_file_library(const std::string& path, FakeLibrary library) {
    files[path] = path;
    libraries[path] = std::move(library);
  }

  bool file_exists(const char* path, char* full_path, uint32_t full_path_size) override;
  Handle load(const char* path) override;
  void* find_symbol(Handle library, const char* name) override;
  bool application_directory(char* buffer, uint32_t size) override;
  bool system_directory(char* buffer, uint32_t size) override;
  bool windows_directory(char* buffer, uint32_t size) override;
  std::string search_path() override { return path_variable; }
  void release(Handle library) override;

 private:
  Handle open(const std::string& name);
  std::vector<std::string> handles_;
  int loaded_ = 0;
};

// Thrown by exit_process: the fake process ends by unwinding to the test.
struct ProcessExit {
  int code;
};

class FakeUser final : public User {
 public:
  struct Box {
    WindowHandle owner;
    std::string text;
    std::string caption;
    unsigned style;
  };
  std::vector<Box> boxes;
  std::vector<unsigned> beeps;
  int answer = 1;  // IDOK

  int message_box(WindowHandle owner, const char* text, const char* caption,
                  unsigned style) override {
    boxes.push_back(Box{owner, text, caption, style});
    return answer;
  }
  void beep(unsigned type) override { beeps.push_back(type); }
  void exit_process(int code) override { throw ProcessExit{code}; }
};

class FakeMemory final : public Memory {
 public:
  bool fail = false;
  int live_blocks = 0;
  void* allocate(std::size_t size) override;
  void release(void* block) override;
};

// Every fake seam and a module context over them.
struct FakePlatform {
  FakeRegistry registry;
  FakeProfile profile;
  FakeLibraries libraries;
  FakeUser user;
  FakeMemory memory;
  FakeDialogRunner dialogs;
  std::unique_ptr<ModuleContext> context = std::make_unique<ModuleContext>(
      Platform{registry, profile, libraries, user, memory, dialogs});

  // A fresh context over the same seams, as after the module is loaded again.
  void reload() {
    context = std::make_unique<ModuleContext>(
        Platform{registry, profile, libraries, user, memory, dialogs});
  }
};

}  // namespace brisel::fakes
