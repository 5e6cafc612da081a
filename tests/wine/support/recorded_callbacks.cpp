/*
 * Supplies two plain callbacks that append what they receive to process-wide lists, which the
 * recorder object exposes and empties at both ends of its life.
 */
#include "recorded_callbacks.h"

namespace brisel_wine {
namespace {

std::vector<AddedLine> g_added;
std::vector<std::string> g_removed;

int BRISEL_CDECL add_interface_line(const char* row, EntryHandle handle) {
  // The row is copied, so the record does not depend on the caller's buffer; a null row is kept as
  // "(null)".
  g_added.push_back({row == nullptr ? std::string("(null)") : std::string(row), handle});
  return 1;
}

int BRISEL_CDECL remove_interface_line(const char* row) {
  g_removed.push_back(row == nullptr ? std::string("(null)") : std::string(row));
  return 1;
}

}  // namespace

RecordedCallbacks::RecordedCallbacks() : record_{add_interface_line, remove_interface_line} {
  // Starts empty even if callbacks ran while no recorder existed.
  g_added.clear();
  g_removed.clear();
}

RecordedCallbacks::~RecordedCallbacks() {
  g_added.clear();
  g_removed.clear();
}

const std::vector<AddedLine>& RecordedCallbacks::added() const {
  return g_added;
}

const std::vector<std::string>& RecordedCallbacks::removed() const {
  return g_removed;
}

std::vector<std::string> RecordedCallbacks::added_rows() const {
  std::vector<std::string> rows;
  for (const AddedLine& line : g_added) rows.push_back(line.row);
  return rows;
}

}  // namespace brisel_wine
