// What a process holds, measured from inside it the way Wine answers: busy heap bytes from
// walking every heap, kernel handles by probing handle values (GetProcessHandleCount answers
// 0 under Wine), the lowest free TLS index, and GDI objects (GetGuiResources where it is
// implemented, else by probing the handle table). None of these allocates from a heap.
#pragma once

namespace brisel_wine {

struct ProcessResources {
  long long heap_bytes = 0;   // busy blocks of every heap of the process
  long long handles = 0;      // handle values that answer GetHandleInformation
  long long tls_index = 0;    // the lowest free TLS index
  long long gdi_objects = 0;  // live GDI objects of the process
};

long long busy_heap_bytes();
long long probed_handle_count();
long long lowest_free_tls_index();
long long gdi_object_count();

ProcessResources measure_process_resources();

}  // namespace brisel_wine
