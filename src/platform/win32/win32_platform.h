// The Windows implementations of the registry, profile, libraries, user and memory seams
// (the dialog seam's are in dialog_win32.h). Each passes its call on, paths through the wide
// calls, except that a message box without an owner gives the activation and the focus back
// to where they were when it closes.
#pragma once

#include "platform/platform.h"

namespace brisel {

class Win32Registry final : public Registry {
 public:
  bool open_key(const char* path, Key* key) override;
  bool create_key(const char* path, Key* key) override;
  void close_key(Key key) override;
  Query query_value(Key key, const char* name, void* data, uint32_t* size) override;
  Query query_value_wide(Key key, const char* name, void* data, uint32_t* size) override;
  bool set_string(Key key, const char* name, const char* text) override;
  bool set_dword(Key key, const char* name, uint32_t value) override;
  bool delete_value(Key key, const char* name) override;
};

class Win32Profile final : public Profile {
 public:
  uint32_t read_string(const char* section, const char* key, const char* dflt, char* buffer,
                       uint32_t size, const char* path) override;
  // Returns 0 on failure, and the size needed, terminator included, when the buffer is too small;
  // only a nonzero result below size means the path was written.
  uint32_t short_path(const char* path, char* buffer, uint32_t size) override;
};

class Win32Libraries final : public Libraries {
 public:
  bool file_exists(const char* path, char* full_path, uint32_t full_path_size) override;
  Handle load(const char* path) override;
  void* find_symbol(Handle library, const char* name) override;
  bool application_directory(char* buffer, uint32_t size) override;
  bool system_directory(char* buffer, uint32_t size) override;
  bool windows_directory(char* buffer, uint32_t size) override;
  std::string search_path() override;
  void release(Handle library) override;
};

class Win32User final : public User {
 public:
  int message_box(WindowHandle owner, const char* text, const char* caption,
                  unsigned style) override;
  void beep(unsigned type) override;
  void exit_process(int code) override;
};

// Blocks come from malloc and go to free, so each must be released here and not with delete.
class Win32Memory final : public Memory {
 public:
  void* allocate(std::size_t size) override;
  void release(void* block) override;
};

}  // namespace brisel
