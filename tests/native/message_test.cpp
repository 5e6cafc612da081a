#include "contract/message.h"

#include <gtest/gtest.h>

#include <string>

namespace brisel {
namespace {

// A message takes the length its arguments give it: a long name is neither cut nor lost.
TEST(MessageTest, FormatsTheWholeText) {
  const std::string long_name(3000, 'n');
  struct Case {
    std::string formed;
    std::string expected;
  };
  const Case cases[] = {
      {format_text("%s - Name Conflict", long_name.c_str()), long_name + " - Name Conflict"},
      {format_text("unit %ld, board %d", 10000L, -1), "unit 10000, board -1"},
      {format_text("%s", ""), ""},
      {format_text("no arguments"), "no arguments"},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(test.formed, test.expected);
  }
}

}  // namespace
}  // namespace brisel
