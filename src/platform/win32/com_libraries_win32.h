// The system's COM, accessibility and automation libraries, loaded only while a dialog with
// arrow pairs is open: a load of the module that opens no such dialog maps none of them into
// the host. Each is loaded by its full path in the system directory, and only the functions
// the arrows use are resolved.
#pragma once

#include <oleacc.h>
#include <windows.h>

namespace brisel {

class ComLibraries {
 public:
  ComLibraries() = default;
  ~ComLibraries() { unload(); }
  ComLibraries(const ComLibraries&) = delete;
  ComLibraries& operator=(const ComLibraries&) = delete;

  // True when all three libraries loaded and every function was found; otherwise nothing
  // stays loaded and every function is null.
  bool load();
  // Frees the libraries: only once COM is uninitialised on this thread and every object of
  // ours has been disconnected and released.
  void unload();
  bool loaded() const { return co_initialize_ex != nullptr; }

  decltype(&::CoInitializeEx) co_initialize_ex = nullptr;
  decltype(&::CoUninitialize) co_uninitialize = nullptr;
  decltype(&::CoCreateInstance) co_create_instance = nullptr;
  decltype(&::CoDisconnectObject) co_disconnect_object = nullptr;
  decltype(&::CreateStdAccessibleObject) create_std_accessible_object = nullptr;
  decltype(&::LresultFromObject) lresult_from_object = nullptr;
  decltype(&::SysAllocString) sys_alloc_string = nullptr;

 private:
  void clear_functions();

  HMODULE ole32_ = nullptr;
  HMODULE oleacc_ = nullptr;
  HMODULE oleaut32_ = nullptr;
};

}  // namespace brisel
