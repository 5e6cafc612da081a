#include "platform/win32/com_libraries_win32.h"

#include <string>

namespace brisel {

namespace {

// By full path in the system directory: no search of the host's directories or the current one.
HMODULE load_system_library(const wchar_t* name) {
  const UINT needed = GetSystemDirectoryW(nullptr, 0);
  if (needed == 0) return nullptr;
  std::wstring path(needed, L'\0');
  const UINT length = GetSystemDirectoryW(&path[0], needed);
  if (length == 0 || length >= needed) return nullptr;
  path.resize(length);
  if (path.back() != L'\\') path += L'\\';
  path += name;
  return LoadLibraryW(path.c_str());
}

// GetProcAddress answers every function as one generic type; the caller names the real one.
template <typename Function>
void resolve(HMODULE library, const char* name, Function& function) {
  const FARPROC address = library != nullptr ? GetProcAddress(library, name) : nullptr;
  // Through the generic function type, which converts to any other without a warning.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the loader's own convention
  function = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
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
  for (HMODULE* library : {&oleaut32_, &oleacc_, &ole32_}) {
    if (*library != nullptr) FreeLibrary(*library);
    *library = nullptr;
  }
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
