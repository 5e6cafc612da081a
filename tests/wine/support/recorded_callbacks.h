// A HostCallbacks record whose callbacks write down the rows the module hands the host.
#pragma once

#include <string>
#include <vector>

#include "contract/binary_interface.h"

namespace brisel_wine {

struct AddedLine {
  std::string row;
  EntryHandle handle;
};

// One per test at a time: the callbacks are plain functions over process-wide records.
class RecordedCallbacks {
 public:
  RecordedCallbacks();
  ~RecordedCallbacks();
  RecordedCallbacks(const RecordedCallbacks&) = delete;
  RecordedCallbacks& operator=(const RecordedCallbacks&) = delete;

  HostCallbacks* record() { return &record_; }
  const std::vector<AddedLine>& added() const;
  const std::vector<std::string>& removed() const;
  std::vector<std::string> added_rows() const;

 private:
  HostCallbacks record_;
};

}  // namespace brisel_wine
