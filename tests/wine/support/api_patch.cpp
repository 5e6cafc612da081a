#include "api_patch.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace brisel_wine {
namespace {

// The bits of LoadLibraryExA's flags that the loader update added, from
// LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR (0x100) to LOAD_LIBRARY_SEARCH_DEFAULT_DIRS (0x1000).
constexpr DWORD kConfinedSearchFlags = 0x00001F00;

// Writes five bytes over the start of a function.
bool write_code(unsigned char* target, const unsigned char (&bytes)[5]) {
  DWORD old_protection = 0;
  if (!VirtualProtect(target, 5, PAGE_EXECUTE_READWRITE, &old_protection)) return false;
  std::memcpy(target, bytes, 5);
  VirtualProtect(target, 5, old_protection, &old_protection);
  FlushInstructionCache(GetCurrentProcess(), target, 5);
  return true;
}

unsigned char* function_address(const char* library, const char* function) {
  HMODULE module = GetModuleHandleA(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<unsigned char*>(GetProcAddress(module, function));
}

// Writes a jump to replacement over the first five bytes of the function; the bytes it
// replaced go to `saved` when given.
bool redirect(const char* library, const char* function, const void* replacement,
              unsigned char (*saved)[5] = nullptr) {
  unsigned char* target = function_address(library, function);
  if (target == nullptr) return false;
  if (saved != nullptr) std::memcpy(*saved, target, 5);
  int32_t displacement = static_cast<int32_t>(reinterpret_cast<uintptr_t>(replacement) -
                                              (reinterpret_cast<uintptr_t>(target) + 5));
  unsigned char jump[5] = {0xE9};  // jmp rel32
  std::memcpy(jump + 1, &displacement, sizeof displacement);
  return write_code(target, jump);
}

HMODULE WINAPI load_library_ex_without_confined_search(LPCSTR name, HANDLE file, DWORD flags) {
  if ((flags & kConfinedSearchFlags) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (name == nullptr) return LoadLibraryExW(nullptr, file, flags);
  wchar_t wide[MAX_PATH * 2];
  if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide, MAX_PATH * 2) == 0) return nullptr;
  return LoadLibraryExW(wide, file, flags);
}

using LdrUnloadDllFn = LONG(WINAPI*)(HMODULE);
LdrUnloadDllFn g_unload = nullptr;

BOOL WINAPI reporting_free_library(HMODULE module) {
  char path[MAX_PATH] = {};
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  const char* name = path;
  for (DWORD i = 0; i < length; ++i) {
    if (path[i] == '\\' || path[i] == '/') name = path + i + 1;
  }
  // Plain kernel32 calls only: this may run while the process is ending.
  char line[MAX_PATH + 16] = "freed\t";
  lstrcatA(line, name);
  lstrcatA(line, "\n");
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(lstrlenA(line)), &written,
            nullptr);
  if (reinterpret_cast<uintptr_t>(module) & 3) {  // a library loaded as a data file
    return UnmapViewOfFile(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(module) & ~3u));
  }
  return g_unload(module) >= 0;
}

// The first bytes of SystemParametersInfoA while the high-contrast answer replaces it.
unsigned char g_parameters_code[5] = {};
bool g_parameters_patched = false;

BOOL WINAPI parameters_with_high_contrast(UINT action, UINT parameter, void* data, UINT ini) {
  if (action == SPI_GETHIGHCONTRAST && data != nullptr) {
    auto* scheme = static_cast<HIGHCONTRASTA*>(data);
    if (scheme->cbSize != sizeof *scheme) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    scheme->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
    scheme->lpszDefaultScheme = nullptr;
    return TRUE;
  }
  // Any other question: the original, put back for the call (the tests run one thread).
  unsigned char* target = function_address("user32.dll", "SystemParametersInfoA");
  unsigned char jump[5];
  std::memcpy(jump, target, 5);
  write_code(target, g_parameters_code);
  BOOL answer = SystemParametersInfoA(action, parameter, data, ini);
  write_code(target, jump);
  return answer;
}

}  // namespace

ReportedHighContrast::ReportedHighContrast() {
  if (g_parameters_patched) return;
  applied_ =
      redirect("user32.dll", "SystemParametersInfoA",
               reinterpret_cast<const void*>(&parameters_with_high_contrast), &g_parameters_code);
  g_parameters_patched = applied_;
}

ReportedHighContrast::~ReportedHighContrast() {
  if (!applied_) return;
  write_code(function_address("user32.dll", "SystemParametersInfoA"), g_parameters_code);
  g_parameters_patched = false;
}

bool ReportedHighContrast::ok() const {
  HIGHCONTRASTA scheme = {};
  scheme.cbSize = sizeof scheme;
  return g_parameters_patched &&
         SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof scheme, &scheme, 0) != FALSE &&
         (scheme.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

bool refuse_confined_library_search() {
  if (!redirect("kernel32.dll", "LoadLibraryExA",
                reinterpret_cast<const void*>(&load_library_ex_without_confined_search))) {
    return false;
  }
  // The replacement is in place only when a confined search is refused now.
  SetLastError(0);
  HMODULE probe = LoadLibraryExA("kernel32.dll", nullptr, 0x00000800);  // SEARCH_SYSTEM32
  if (probe != nullptr) {
    FreeLibrary(probe);
    return false;
  }
  return GetLastError() == ERROR_INVALID_PARAMETER;
}

bool report_library_frees() {
  g_unload = reinterpret_cast<LdrUnloadDllFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "LdrUnloadDll")));
  if (g_unload == nullptr) return false;
  return redirect("kernel32.dll", "FreeLibrary",
                  reinterpret_cast<const void*>(&reporting_free_library));
}

}  // namespace brisel_wine
