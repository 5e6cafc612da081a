/*
 * Records the calls made through two plain C callbacks in whichever recorder is current. Each
 * recorder remembers the one before it and puts it back on destruction, so recorders must be
 * destroyed in the reverse order of their construction.
 */
#include "host_lines.h"

#include <cstdlib>

namespace brisel::fakes {

HostLines* HostLines::current_ = nullptr;

// The initializer reads current_ before the body overwrites it; the other way round, previous_
// would point to this object.
HostLines::HostLines() : callbacks{&add_line, &remove_line}, previous_(current_) {
  current_ = this;
}

HostLines::~HostLines() {
  current_ = previous_;
}

int BRISEL_CDECL HostLines::add_line(const char* row, EntryHandle handle) {
  if (current_ == nullptr) std::abort();  // a callback outlived its recorder
  // The key text is taken during the call and stored as a string, so texts() doesn't read the
  // handle again later.
  current_->lines.push_back(
      HostLine{true, row, handle, handle == nullptr ? "null" : entry_handle_key(handle)});
  return current_->add_answer;
}

int BRISEL_CDECL HostLines::remove_line(const char* row) {
  if (current_ == nullptr) std::abort();
  current_->lines.push_back(HostLine{false, row, nullptr, ""});
  return current_->remove_answer;
}

std::vector<std::string> HostLines::texts() const {
  std::vector<std::string> texts;
  for (const HostLine& line : lines) {
    texts.push_back(line.added ? "add " + line.row + " @" + line.key : "remove " + line.row);
  }
  return texts;
}

std::vector<std::string> HostLines::added_rows() const {
  std::vector<std::string> rows;
  for (const HostLine& line : lines) {
    if (line.added) rows.push_back(line.row);
  }
  return rows;
}

std::vector<std::string> HostLines::removed_rows() const {
  std::vector<std::string> rows;
  for (const HostLine& line : lines) {
    if (!line.added) rows.push_back(line.row);
  }
  return rows;
}

}  // namespace brisel::fakes
