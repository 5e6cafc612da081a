// The host's interface list: one line per entry, each with its row text and handle.
#pragma once

#include <string>
#include <vector>

#include "contract/binary_interface.h"

namespace tessera_host {

struct InterfaceLine {
  std::string row;
  EntryHandle handle;
  std::string key;  // the handle's key, copied when the line was added
};

class InterfaceList {
 public:
  void add(const std::string& row, EntryHandle handle);
  // Removes the first line with exactly this text; false when there is none.
  bool remove_row(const std::string& row);
  // Removes the line of the entry with this key; false when there is none.
  bool remove_key(const std::string& key);
  const InterfaceLine* find_key(const std::string& key) const;
  const std::vector<InterfaceLine>& lines() const { return lines_; }

 private:
  std::vector<InterfaceLine> lines_;
};

}  // namespace tessera_host
