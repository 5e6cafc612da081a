// Small helpers for the command line of tessera-host.
#pragma once

#include <string>
#include <vector>

namespace tessera_host {

struct Arguments {
  std::vector<std::string> words;  // after the command name, global options taken out
  bool has(const char* option) const;
  // The value after option ("--base DIR" or "--base=DIR"); false when absent. Sets missing
  // when the option is given without a value.
  bool value(const char* option, std::string& text, bool& missing) const;
  // Words not starting with "--", and not the value of one of value_options.
  std::vector<std::string> positional(const std::vector<std::string>& value_options) const;
  // The first word starting with "--" that is not in known; empty when all are known.
  std::string unknown_option(const std::vector<std::string>& known) const;
};

// A list of board numbers such as "0,1"; false when it is not one.
bool parse_board_list(const std::string& text, int lowest, int highest, std::vector<int>& boards);

// A whole decimal integer; false otherwise.
bool parse_integer(const std::string& text, long& number);

}  // namespace tessera_host
