// The text of one line of the interface list, built as the plug-in builds it.
#pragma once

#include <string>

namespace tessera_host {

// VISA column (" " and the VISA name, or "n/a"), a TAB, then the ZERN name (or "n/a").
std::string interface_row(const std::string& visa_name, const std::string& name);

}  // namespace tessera_host
