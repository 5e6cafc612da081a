// The DIALOG resources of a resource script, read as the resource compiler reads them: each
// dialog's id and CAPTION, and its CONTROL statements in order, with every id resolved through
// the #defines of the header the script includes. It reads what the module's script is made
// of: one statement a line, every control a generic CONTROL statement; the other resources and
// statements are passed over.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace brisel::fakes {

struct ResourceControl {
  std::string text;
  int id = 0;
  std::string window_class;
  std::vector<std::string> styles;  // as written between the |, e.g. "NOT WS_VISIBLE"

  bool has(const std::string& style) const;
};

struct ResourceDialog {
  std::string caption;
  std::vector<ResourceControl> controls;
};

// The "#define NAME number" lines of a header, and the Windows ids a script may use (IDOK,
// IDCANCEL, IDC_STATIC).
std::map<std::string, int> defined_ids(const std::string& header);

// The dialogs of a script by id. Throws std::invalid_argument, naming the statement, on an id
// that is neither a decimal number nor defined, and on a CONTROL statement without text, id,
// class and style.
std::map<int, ResourceDialog> resource_dialogs(const std::string& script,
                                               const std::map<std::string, int>& ids);

}  // namespace brisel::fakes
