#include "process_resources.h"

#include <windows.h>

#include <cstdint>

namespace brisel_wine {

namespace {
// A process has 64 + 1024 TLS indexes.
constexpr long long kTlsIndexCount = 1088;
}  // namespace

long long busy_heap_bytes() {
  HANDLE heaps[256];
  const DWORD count = GetProcessHeaps(256, heaps);
  long long busy = 0;
  for (DWORD i = 0; i < count && i < 256; ++i) {
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) busy += entry.cbData;
    }
    HeapUnlock(heaps[i]);
  }
  return busy;
}

// Kernel handles are small multiples of 4; a leaked one stays valid.
long long probed_handle_count() {
  long long valid = 0;
  for (uintptr_t value = 4; value < 0x10000; value += 4) {
    DWORD flags = 0;
    if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++valid;
  }
  return valid;
}

long long lowest_free_tls_index() {
  const DWORD index = TlsAlloc();
  if (index == TLS_OUT_OF_INDEXES) return kTlsIndexCount;
  TlsFree(index);
  return index;
}

// Wine does not implement GetGuiResources; its GDI accepts a handle by its table index
// alone, so every live object answers GetObjectType for one of the 16-bit indexes.
long long gdi_object_count() {
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted != 0) return counted;
  long long live = 0;
  for (uintptr_t index = 1; index < 0x10000; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
  }
  return live;
}

ProcessResources measure_process_resources() {
  ProcessResources figures;
  figures.heap_bytes = busy_heap_bytes();
  figures.handles = probed_handle_count();
  figures.tls_index = lowest_free_tls_index();
  figures.gdi_objects = gdi_object_count();
  return figures;
}

}  // namespace brisel_wine
