/*
 * Keeps the lines in the order they were added, in one vector; lookups scan it from the front and
 * take the first match.
 */
#include "host/interface_list.h"

#include <algorithm>

namespace tessera_host {

void InterfaceList::add(const std::string& row, EntryHandle handle) {
  std::string key;
  // Without a handle the key stays empty. At most 32 characters are read, so a key with no null
  // among them still ends there.
  if (handle != nullptr)
    key.assign(entry_handle_key(handle), strnlen(entry_handle_key(handle), 32));
  lines_.push_back(InterfaceLine{row, handle, key});
}

bool InterfaceList::remove_row(const std::string& row) {
  auto line = std::find_if(lines_.begin(), lines_.end(),
                           [&](const InterfaceLine& l) { return l.row == row; });
  if (line == lines_.end()) return false;
  lines_.erase(line);
  return true;
}

bool InterfaceList::remove_key(const std::string& key) {
  auto line = std::find_if(lines_.begin(), lines_.end(),
                           [&](const InterfaceLine& l) { return l.key == key; });
  if (line == lines_.end()) return false;
  lines_.erase(line);
  return true;
}

// The pointer lasts only until the list next changes.
const InterfaceLine* InterfaceList::find_key(const std::string& key) const {
  for (const InterfaceLine& line : lines_) {
    if (line.key == key) return &line;
  }
  return nullptr;
}

}  // namespace tessera_host
