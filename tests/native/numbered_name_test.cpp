#include "entries/numbered_name.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace brisel {
namespace {

// The names must be exactly what "%s%d" gives, cut the same way in a short buffer.
TEST(NumberedNameTest, WritesWhatThePrintfFormatWrites) {
  const int32_t numbers[] = {0, 7, 10, 12345, 32767, -1, -40, INT32_MAX, INT32_MIN};
  const std::size_t sizes[] = {32, 8, 5, 4, 1};
  for (int32_t number : numbers) {
    for (std::size_t size : sizes) {
      char expected[32];
      char formed[32];
      std::snprintf(expected, size, "%s%d", "gpib", static_cast<int>(number));
      format_numbered_name(formed, size, "gpib", number);
      EXPECT_EQ(std::string(formed), std::string(expected)) << number << " in " << size;
    }
  }
}

TEST(NumberedNameTest, ZeroSizeWritesNothing) {
  char buffer[1] = {'x'};
  format_numbered_name(buffer, 0, "GPIB", 3);
  EXPECT_EQ(buffer[0], 'x');
}

}  // namespace
}  // namespace brisel
