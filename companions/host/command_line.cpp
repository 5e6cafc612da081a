/*
 * Answers questions about a command's words without changing them, and parses the numbers they
 * carry. An option's value may follow as the next word or after "="; positional must be told which
 * options take a value, or it would count that value as an argument.
 */
#include "host/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace tessera_host {
namespace {

// "--flags=3" gives "--flags"; a word without "=" is returned whole.
std::string option_name(const std::string& word) {
  return word.substr(0, word.find('='));
}

}  // namespace

bool Arguments::has(const char* option) const {
  return std::find(words.begin(), words.end(), option) != words.end();
}

// The first occurrence wins, and the next word is taken as the value even if it starts with "--".
bool Arguments::value(const char* option, std::string& text, bool& missing) const {
  std::string prefix = std::string(option) + "=";
  for (std::size_t index = 0; index < words.size(); ++index) {
    if (words[index] == option) {
      missing = index + 1 >= words.size();
      if (!missing) text = words[index + 1];
      return true;
    }
    if (words[index].compare(0, prefix.size(), prefix) == 0) {
      missing = false;
      text = words[index].substr(prefix.size());
      return true;
    }
  }
  return false;
}

std::vector<std::string> Arguments::positional(
    const std::vector<std::string>& value_options) const {
  std::vector<std::string> found;
  for (std::size_t index = 0; index < words.size(); ++index) {
    const std::string& word = words[index];
    if (word.compare(0, 2, "--") == 0) {
      bool takes_value =
          std::find(value_options.begin(), value_options.end(), word) != value_options.end();
      // Only the bare option skips a word: in "--flags 3 K1" the 3 is dropped, while "--flags=3
      // K1" has nothing to skip.
      if (takes_value) ++index;
      continue;
    }
    found.push_back(word);
  }
  return found;
}

std::string Arguments::unknown_option(const std::vector<std::string>& known) const {
  for (const std::string& word : words) {
    if (word.compare(0, 2, "--") != 0) continue;
    if (std::find(known.begin(), known.end(), option_name(word)) == known.end()) return word;
  }
  return "";
}

bool parse_integer(const std::string& text, long& number) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it.
  errno = 0;
  number = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && end != nullptr && *end == 0;
}

bool parse_board_list(const std::string& text, int lowest, int highest, std::vector<int>& boards) {
  boards.clear();
  if (text.empty() || text == "none") return true;
  std::string::size_type start = 0;
  // With "<=" the empty item after a trailing comma is still examined, so "0," is refused.
  while (start <= text.size()) {
    std::string::size_type comma = text.find(',', start);
    std::string item =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    long number = 0;
    if (!parse_integer(item, number) || number < lowest || number > highest) return false;
    boards.push_back(static_cast<int>(number));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return true;
}

}  // namespace tessera_host
