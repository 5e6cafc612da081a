// The plug-in's calls and answers in its own terms (entry table slots, callbacks, answers),
// on stderr behind --trace; the default output speaks of what happened.
#pragma once

namespace tessera_host {

void enable_trace();
bool tracing();
// printf-formatted, one line (the newline is added); nothing unless tracing.
void trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tessera_host
