// The fake dialog view's templates against the resource script the DLL is built from: the
// same dialogs, captions, default buttons and controls in the same order, each with the same
// id, kind, text and the styles the fake models. The script's ids are resolved through the
// resource header it includes, as the resource compiler resolves them.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fake_dialog_view.h"

namespace brisel {
namespace {

using fakes::ControlKind;
using fakes::FakeControl;
using fakes::FakeDialogTemplate;

std::string read_source(const std::string& relative) {
  std::ifstream file(std::string(BRISEL_SOURCE_DIR) + "/" + relative);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::string unquote(const std::string& text) {
  std::string word = trim(text);
  if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
    return word.substr(1, word.size() - 2);
  }
  return word;
}

// The "#define NAME number" lines of a header, and the Windows ids the script may use.
std::map<std::string, int> defined_ids(const std::string& header) {
  std::map<std::string, int> ids = {{"IDOK", 1}, {"IDCANCEL", 2}, {"IDC_STATIC", -1}};
  const std::regex define(R"(^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+\(?(-?[0-9]+)\)?[ \t]*$)");
  std::istringstream lines(header);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_match(line, match, define)) ids[match[1]] = std::stoi(match[2]);
  }
  return ids;
}

struct ScriptControl {
  std::string text;
  int id = 0;
  std::string window_class;
  std::vector<std::string> styles;
  bool has(const char* style) const {
    for (const std::string& word : styles) {
      if (word == style) return true;
    }
    return false;
  }
};

struct ScriptDialog {
  std::string caption;
  std::vector<ScriptControl> controls;
};

// Splits at the commas outside quotes.
std::vector<std::string> fields_of(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.push_back(trim(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(trim(field));
  return fields;
}

int resolve(const std::map<std::string, int>& ids, const std::string& word) {
  if (!word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-')) {
    return std::stoi(word);
  }
  auto found = ids.find(word);
  if (found == ids.end()) {
    ADD_FAILURE() << "the resource script uses " << word << ", which its header does not define";
    return 0;
  }
  return found->second;
}

// The DIALOG resources of a script: CAPTION and the CONTROL statements between BEGIN and END.
std::map<int, ScriptDialog> script_dialogs(const std::string& script,
                                           const std::map<std::string, int>& ids) {
  std::map<int, ScriptDialog> dialogs;
  const std::regex header(R"(^(\w+)[ \t]+DIALOG(EX)?[ \t].*$)");
  ScriptDialog* current = nullptr;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    line = trim(line);
    std::smatch match;
    if (std::regex_match(line, match, header)) {
      current = &dialogs[resolve(ids, match[1])];
    } else if (current != nullptr && line.rfind("CAPTION ", 0) == 0) {
      current->caption = unquote(line.substr(8));
    } else if (current != nullptr && line.rfind("CONTROL ", 0) == 0) {
      std::vector<std::string> fields = fields_of(line.substr(8));
      if (fields.size() < 4) {
        ADD_FAILURE() << "a CONTROL statement without text, id, class and style: " << line;
        continue;
      }
      ScriptControl control;
      control.text = unquote(fields[0]);
      control.id = resolve(ids, fields[1]);
      control.window_class = unquote(fields[2]);
      std::istringstream styles(fields[3]);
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

ControlKind kind_of(const ScriptControl& control) {
  const std::string& name = control.window_class;
  if (name == "Edit") return ControlKind::kEdit;
  if (name == "ScrollBar") return ControlKind::kScrollBar;
  if (name == "ListBox") return ControlKind::kListBox;
  if (name == "Button") {
    if (control.has("BS_AUTOCHECKBOX") || control.has("BS_CHECKBOX")) return ControlKind::kCheckBox;
    if (control.has("BS_GROUPBOX")) return ControlKind::kGroupBox;
    return ControlKind::kButton;
  }
  return ControlKind::kStatic;
}

std::map<int, ScriptDialog> module_script() {
  const std::string script = read_source("src/resources/brisel32.rc");
  const std::string header = read_source("src/dialogs/dialog_ids.h");
  EXPECT_NE(script.find("#include \"dialogs/dialog_ids.h\""), std::string::npos)
      << "the resource script takes its ids from dialogs/dialog_ids.h";
  return script_dialogs(script, defined_ids(header));
}

TEST(DialogTemplatesTest, TheFakesTemplatesAreTheResourceScripts) {
  const std::map<int, ScriptDialog> script = module_script();
  const std::map<int, FakeDialogTemplate> fake = fakes::module_dialog_templates();

  std::vector<int> script_ids, fake_ids;
  for (const auto& entry : script) script_ids.push_back(entry.first);
  for (const auto& entry : fake) fake_ids.push_back(entry.first);
  ASSERT_EQ(fake_ids, script_ids);
  ASSERT_EQ(script_ids, (std::vector<int>{104, 109}));

  for (const auto& [template_id, dialog] : script) {
    SCOPED_TRACE("template " + std::to_string(template_id));
    const FakeDialogTemplate& copy = fake.at(template_id);
    EXPECT_EQ(copy.caption, dialog.caption);
    int default_button = kIdOk;
    for (const ScriptControl& control : dialog.controls) {
      if (control.has("BS_DEFPUSHBUTTON")) default_button = control.id;
    }
    EXPECT_EQ(copy.default_button, default_button);

    ASSERT_EQ(copy.controls.size(), dialog.controls.size());
    for (std::size_t index = 0; index < dialog.controls.size(); ++index) {
      const ScriptControl& control = dialog.controls[index];
      const FakeControl& fake_control = copy.controls[index];
      SCOPED_TRACE("control " + std::to_string(index) + ", id " + std::to_string(control.id) +
                   " \"" + control.text + "\"");
      EXPECT_EQ(fake_control.id, control.id);
      EXPECT_EQ(fake_control.kind, kind_of(control));
      EXPECT_EQ(fake_control.text, control.text);
      EXPECT_EQ(fake_control.visible, !control.has("NOT WS_VISIBLE"));
      EXPECT_EQ(fake_control.enabled, !control.has("WS_DISABLED"));
      EXPECT_EQ(fake_control.read_only, control.has("ES_READONLY"));
      EXPECT_EQ(fake_control.sorted, control.has("LBS_SORT"));
      EXPECT_EQ(fake_control.notify, control.has("SS_NOTIFY"));
    }
  }
}

}  // namespace
}  // namespace brisel
