/*
 * Reads dialogs out of resource script text, one line at a time. The name-to-number map from
 * defined_ids is passed to resource_dialogs, so the header is read first. There, a DIALOG line
 * selects the dialog that the CAPTION and CONTROL lines after it fill, until an END line deselects
 * it.
 */
#include "resource_script.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace brisel::fakes {

namespace {

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unquote(const std::string& text) {
  std::string word = trim(text);
  // The size test keeps a lone quote from counting as both the opening and the closing one.
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return word.substr(1, word.size() - 2);
  }
  return word;
}

// Splits at the commas outside quotes.
std::vector<std::string> fields_of(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : text) {
    // Quotes stay in the field for unquote to remove later: "a, b", 5 splits into "a, b" with its
    // quotes and 5. A doubled quote flips the flag twice and so changes nothing.
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.push_back(trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  // No comma follows the last field, so it is added here; empty input therefore gives one empty
  // field.
  fields.push_back(trim(field));
  return fields;
}

int resolve(const std::map<std::string, int>& ids, const std::string& word,
            const std::string& statement) {
  static const std::regex number(R"(-?[0-9]+)");
  // The whole word must be decimal, so 0x10 is looked up as a name.
  if (std::regex_match(word, number)) return std::stoi(word);
  auto found = ids.find(word);
  if (found == ids.end()) {
    throw std::invalid_argument("the resource script uses " + word +
                                ", which its header does not define: " + statement);
  }
  return found->second;
}

}  // namespace

bool ResourceControl::has(const std::string& style) const {
  return std::find(styles.begin(), styles.end(), style) != styles.end();
}

std::map<std::string, int> defined_ids(const std::string& header) {
  std::map<std::string, int> ids = {{"IDOK", 1}, {"IDCANCEL", 2}, {"IDC_STATIC", -1}};
  const std::regex define(R"(^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+\(?(-?[0-9]+)\)?[ \t\r]*$)");
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    // A line must match in full, so a define with text after its number is passed over. A repeated
    // name keeps its last number.
    if (std::regex_match(line, match, define)) ids[match[1]] = std::stoi(match[2]);
  }
  return ids;
}

std::map<int, ResourceDialog> resource_dialogs(const std::string& script,
                                               const std::map<std::string, int>& ids) {
  std::map<int, ResourceDialog> dialogs;
  const std::regex header(R"(^(\w+)[ \t]+DIALOG(EX)?[ \t].*$)");
  ResourceDialog* current = nullptr;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    line = trim(line);
    std::smatch match;
    if (std::regex_match(line, match, header)) {
      // Map elements don't move on insertion, so the pointer stays valid. A repeated id continues
      // the same dialog, adding to its controls.
      current = &dialogs[resolve(ids, match[1], line)];
    } else if (current != nullptr && line.rfind("CAPTION ", 0) == 0) {
      current->caption = unquote(line.substr(8));
    } else if (current != nullptr && line.rfind("CONTROL ", 0) == 0) {
      std::vector<std::string> fields = fields_of(line.substr(8));
      if (fields.size() < 4) {
        throw std::invalid_argument("a CONTROL statement without text, id, class and style: " +
                                    line);
      }
      ResourceControl control;
      control.text = unquote(fields[0]);
      control.id = resolve(ids, fields[1], line);
      control.window_class = unquote(fields[2]);
      std::istringstream styles(fields[3]);
      // WS_CHILD | NOT WS_VISIBLE becomes two entries, the second being "NOT WS_VISIBLE", so
      // has("WS_VISIBLE") doesn't match it.
      for (std::string style; std::getline(styles, style, '|');) {
        control.styles.push_back(trim(style));
      }
      current->controls.push_back(control);
    } else if (line == "END") {
      current = nullptr;
    }
  }
  return dialogs;
}

}  // namespace brisel::fakes
