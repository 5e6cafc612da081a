/*
 * Writes trace lines to stderr once enable_trace has set the flag, which starts off and stays on
 * from then for the whole process.
 */
#include "host/trace.h"

#include <cstdarg>
#include <cstdio>

namespace tessera_host {
namespace {

bool g_tracing = false;

}  // namespace

void enable_trace() {
  g_tracing = true;
}

bool tracing() {
  return g_tracing;
}

void trace(const char* format, ...) {
  if (!g_tracing) return;
  std::fputs("[trace] ", stderr);
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(stderr, format, arguments);
  va_end(arguments);
  std::fputc('\n', stderr);
}

}  // namespace tessera_host
