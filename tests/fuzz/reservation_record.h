// The fake utility library's reservation record as one value the fuzz targets can compare
// before and after an operation.
#pragma once

#include <set>
#include <string>

#include "fake_utility_library.h"

namespace brisel::fuzz {

struct Reservations {
  std::set<std::string> names;
  std::set<std::string> visa_names;
  std::set<int> logical_units;
  bool operator==(const Reservations& other) const {
    return names == other.names && visa_names == other.visa_names &&
           logical_units == other.logical_units;
  }
};

inline Reservations reservations(const fakes::FakeUtilityLibrary& store) {
  return {store.names, store.visa_names, store.logical_units};
}

}  // namespace brisel::fuzz
