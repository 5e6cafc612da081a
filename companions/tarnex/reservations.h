// The suite-wide record of ZERN names, VISA names and logical units in use. It lives in
// the library's memory only: the host rebuilds it at start-up by validating the stored
// entries, each accepted entry reserving its values.
#pragma once

#include <string>
#include <vector>

namespace tarnex {

enum class NameKind { zern, visa };

// Names are compared byte by byte; an empty, null or over-long name is never available
// and cannot be reserved.
bool name_available(NameKind kind, const char* name);
bool reserve(NameKind kind, const char* name);  // true when the name is now reserved
bool release(NameKind kind, const char* name);  // true when it was reserved

bool lu_available(int lu);
void reserve_lu_number(int lu);
bool release_lu_number(int lu);  // true when it was reserved

// Snapshots in ascending order.
std::vector<std::string> reserved_names(NameKind kind);
std::vector<int> reserved_lus();

// A ZERN name: a letter, then letters and digits, 31 characters at most.
bool well_formed_name(const char* name);

}  // namespace tarnex
