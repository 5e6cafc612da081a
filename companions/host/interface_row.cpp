/*
 * Joins both columns with a tab; GPIB0 and an empty name give " GPIB0", the tab, then "n/a".
 */
#include "host/interface_row.h"

namespace tessera_host {

std::string interface_row(const std::string& visa_name, const std::string& name) {
  std::string row;
  if (!visa_name.empty() && visa_name != "n/a") {
    row = " " + visa_name;
  } else {
    row = "n/a";
  }
  row += '\t';
  row += name.empty() ? std::string("n/a") : name;
  return row;
}

}  // namespace tessera_host
