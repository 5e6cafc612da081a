// The host's side of HostCallbacks: every line the module adds to or removes from the host's
// list, in call order.
//   fakes::HostLines host;               // the current recorder until it goes
//   context.callbacks = &host.callbacks;
//   ... run module code ...
//   EXPECT_EQ(host.texts(), (std::vector<std::string>{"add  GPIB0\tgpib0 @intf0"}));
// The callbacks are plain C functions that route to the current recorder: the one most
// recently constructed and still alive (recorders nest as scopes do).
#pragma once

#include <string>
#include <vector>

#include "contract/binary_interface.h"

namespace brisel::fakes {

struct HostLine {
  bool added = false;  // add_interface_line; otherwise remove_interface_line
  std::string row;
  // Added: the handle handed over, and its key text at the call ("null" for a null handle).
  EntryHandle handle = nullptr;
  std::string key;
};

class HostLines {
 public:
  HostLines();
  ~HostLines();
  HostLines(const HostLines&) = delete;
  HostLines& operator=(const HostLines&) = delete;

  // Each line as "add <row> @<key>" or "remove <row>".
  std::vector<std::string> texts() const;
  std::vector<std::string> added_rows() const;
  std::vector<std::string> removed_rows() const;
  void clear() { lines.clear(); }

  HostCallbacks callbacks;
  std::vector<HostLine> lines;
  // What the host answers to each call: 1 takes the line, 0 refuses it.
  int add_answer = 1;
  int remove_answer = 1;

 private:
  static int BRISEL_CDECL add_line(const char* row, EntryHandle handle);
  static int BRISEL_CDECL remove_line(const char* row);

  HostLines* previous_;
  static HostLines* current_;
};

}  // namespace brisel::fakes
