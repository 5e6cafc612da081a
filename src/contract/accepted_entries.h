// The entries the module accepted in validation or created, each with the board it was
// accepted or created for, and the entries validation rejected with the board each names:
// data only, held in the module context for the life of the module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace brisel {

// Entry keys name registry keys, which compare without regard to ASCII case.
struct EntryKeyLess {
  bool operator()(const std::string& left, const std::string& right) const {
    const std::size_t length = left.size() < right.size() ? left.size() : right.size();
    for (std::size_t i = 0; i < length; ++i) {
      const unsigned char a = folded(left[i]);
      const unsigned char b = folded(right[i]);
      if (a != b) return a < b;
    }
    return left.size() < right.size();
  }

 private:
  static unsigned char folded(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
  }
};

// Entry key -> board number.
using AcceptedEntries = std::map<std::string, int32_t, EntryKeyLess>;

// Keys validation rejected and nothing accepted or created since -> the board the stored
// BoardNumber names (kNoBoardNamed when it names none). They hold nothing, but the board
// they name is not handed to another entry.
inline constexpr int32_t kNoBoardNamed = -1;
using RejectedEntries = std::map<std::string, int32_t, EntryKeyLess>;

}  // namespace brisel
