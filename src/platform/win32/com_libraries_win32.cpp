#include "platform/win32/com_libraries_win32.h"

namespace brisel {

namespace {

// By full path in the system directory: no search of the host's directories or the current
// one. The system directory's path fits MAX_PATH, as the loader itself requires.
HMODULE load_system_library(const wchar_t* name) {
  wchar_t path[MAX_PATH + 16] = {};
  const UINT length = GetSystemDirectoryW(path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  UINT end = length;
  if (path[end - 1] != L'\\') path[end++] = L'\\';
  for (const wchar_t* from = name; *from != L'\0' && end + 1 < sizeof path / sizeof path[0];) {
    path[end++] = *from++;
  }
  return LoadLibraryW(path);
}

// GetProcAddress answers every function as one generic type; the caller names the real one.
template <typename Function>
void resolve(HMODULE library, const char* name, Function& function) {
  const FARPROC address = library != nullptr ? GetProcAddress(library, name) : nullptr;
  // Through the generic function type, which converts to any other without a warning.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the loader's own convention
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

void free_library(HMODULE& library) {
  if (library != nullptr) FreeLibrary(library);
  library = nullptr;
}

}  // namespace

bool ComLibraries::load() {
  if (loaded()) return true;
  ole32_ = load_system_library(L"ole32.dll");
  oleacc_ = load_system_library(L"oleacc.dll");
  oleaut32_ = load_system_library(L"oleaut32.dll");
  resolve(ole32_, "CoInitializeEx", co_initialize_ex);
  resolve(ole32_, "CoUninitialize", co_uninitialize);
  resolve(ole32_, "CoCreateInstance", co_create_instance);
  resolve(ole32_, "CoDisconnectObject", co_disconnect_object);
  resolve(oleacc_, "CreateStdAccessibleObject", create_std_accessible_object);
  resolve(oleacc_, "LresultFromObject", lresult_from_object);
  resolve(oleaut32_, "SysAllocString", sys_alloc_string);
  const bool complete = co_initialize_ex != nullptr && co_uninitialize != nullptr &&
                        co_create_instance != nullptr && co_disconnect_object != nullptr &&
                        create_std_accessible_object != nullptr && lresult_from_object != nullptr &&
                        sys_alloc_string != nullptr;
  if (!complete) unload();
  return complete;
}

void ComLibraries::unload() {
  clear_functions();
  free_library(oleaut32_);
  free_library(oleacc_);
  free_library(ole32_);
}

void ComLibraries::clear_functions() {
  co_initialize_ex = nullptr;
  co_uninitialize = nullptr;
  co_create_instance = nullptr;
  co_disconnect_object = nullptr;
  create_std_accessible_object = nullptr;
  lresult_from_object = nullptr;
  sys_alloc_string = nullptr;
}

}  // namespace brisel
