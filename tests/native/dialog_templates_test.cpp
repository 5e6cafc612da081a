// The fake dialog view takes its templates from the resource script the DLL is built from:
// the reading of a script (on a small one of its own), and the facts of the module's script
// that the dialogs rely on, stated here literally.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "fake_dialog_view.h"
#include "module_resource_script.h"
#include "resource_script.h"

namespace brisel {
namespace {

using fakes::ControlKind;
using fakes::FakeControl;
using fakes::FakeDialogTemplate;

// IDOK, IDCANCEL and IDC_STATIC have no define here although kScript uses them, so the expected 1,
// 2 and -1 must come from the reader itself. The spaced directive and the parentheses check that
// IDD_SECOND still reads as 8 and IDC_LEFT as -3.
const char kIdsHeader[] = R"(// ids
#define IDD_FIRST 7
  #  define IDD_SECOND (8)
#define IDC_NAME 20
#define IDC_LEFT (-3)
)";

// Two dialogs around another resource, in the resource compiler's forms: DIALOGEX and
// DIALOG, ids by name, in parentheses, negative and by number, commas inside quotes.
const char kScript[] = R"(#include "ids.h"
IDD_FIRST DIALOGEX 0, 0, 100, 50
STYLE DS_MODALFRAME | WS_CAPTION
CAPTION "First, with a comma"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "Name, first:", IDC_STATIC, "Static", SS_LEFT | SS_NOTIFY | WS_CHILD, 1, 2, 3, 4
    CONTROL "", IDC_NAME, "Edit", ES_READONLY | WS_DISABLED | WS_CHILD | NOT WS_VISIBLE, 1, 2, 3, 4
    CONTROL "Go", IDOK, "Button", BS_DEFPUSHBUTTON | WS_TABSTOP, 1, 2, 3, 4
    CONTROL "Left", IDC_LEFT, "Button", BS_AUTOCHECKBOX, 1, 2, 3, 4
    CONTROL "Group", IDC_STATIC, "Button", BS_GROUPBOX, 1, 2, 3, 4
END

VS_VERSION_INFO VERSIONINFO
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        VALUE "FileDescription", "x\0"
    END
END

IDD_SECOND DIALOG 0, 0, 10, 10
CAPTION "Second"
BEGIN
    CONTROL "", 42, "ListBox", LBS_NOTIFY | LBS_SORT, 1, 2, 3, 4
    CONTROL "Stop", IDCANCEL, "Button", BS_PUSHBUTTON, 1, 2, 3, 4
    CONTROL "", 43, "ScrollBar", SBS_VERT, 1, 2, 3, 4
END
)";

TEST(ResourceScriptTest, ReadsTheDialogsWithTheirIdsResolved) {
  const std::map<std::string, int> ids = fakes::defined_ids(kIdsHeader);
  EXPECT_EQ(ids.at("IDD_SECOND"), 8);
  EXPECT_EQ(ids.at("IDC_LEFT"), -3);
  const std::map<int, fakes::ResourceDialog> dialogs = fakes::resource_dialogs(kScript, ids);

  // The VERSIONINFO resource between the dialogs has nested BEGIN and END lines and must add no
  // dialog. A wrong count stops the test here, since at() below throws for an absent id.
  ASSERT_EQ(dialogs.size(), 2u);
  const fakes::ResourceDialog& first = dialogs.at(7);
  EXPECT_EQ(first.caption, "First, with a comma");
  ASSERT_EQ(first.controls.size(), 5u);
  EXPECT_EQ(first.controls[0].text, "Name, first:");
  EXPECT_EQ(first.controls[0].id, -1);
  EXPECT_EQ(first.controls[0].window_class, "Static");
  EXPECT_EQ(first.controls[0].styles,
            (std::vector<std::string>{"SS_LEFT", "SS_NOTIFY", "WS_CHILD"}));
  EXPECT_EQ(first.controls[1].id, 20);
  // NOT stays joined to the style it negates. Matching on the bare name would make this hidden
  // control look as if it asked for WS_VISIBLE.
  EXPECT_TRUE(first.controls[1].has("NOT WS_VISIBLE"));
  EXPECT_FALSE(first.controls[1].has("WS_VISIBLE"));
  EXPECT_EQ(first.controls[2].id, 1);
  EXPECT_EQ(first.controls[3].id, -3);
  const fakes::ResourceDialog& second = dialogs.at(8);
  EXPECT_EQ(second.caption, "Second");
  ASSERT_EQ(second.controls.size(), 3u);
  EXPECT_EQ(second.controls[0].id, 42);
  EXPECT_EQ(second.controls[1].id, 2);
}

TEST(ResourceScriptTest, TheFakesTemplatesTakeKindsAndStylesFromTheScript) {
  const std::map<int, FakeDialogTemplate> templates = fakes::dialog_templates(kScript, kIdsHeader);
  ASSERT_EQ(templates.size(), 2u);

  const FakeDialogTemplate& first = templates.at(7);
  EXPECT_EQ(first.caption, "First, with a comma");
  EXPECT_EQ(first.default_button, 1);
  ASSERT_EQ(first.controls.size(), 5u);
  const FakeControl& label = first.controls[0];
  EXPECT_EQ(label.kind, ControlKind::kStatic);
  EXPECT_EQ(label.text, "Name, first:");
  EXPECT_TRUE(label.notify);
  // Neither WS_VISIBLE nor WS_DISABLED is written for the label: a control counts as visible and
  // enabled unless the script says otherwise.
  EXPECT_TRUE(label.visible && label.enabled);
  const FakeControl& edit = first.controls[1];
  EXPECT_EQ(edit.kind, ControlKind::kEdit);
  EXPECT_TRUE(edit.read_only);
  EXPECT_FALSE(edit.enabled);
  EXPECT_FALSE(edit.visible);
  EXPECT_FALSE(edit.notify);
  // The window class Button does not settle the kind by itself: BS_DEFPUSHBUTTON gives kButton,
  // BS_AUTOCHECKBOX kCheckBox and BS_GROUPBOX kGroupBox.
  EXPECT_EQ(first.controls[2].kind, ControlKind::kButton);
  EXPECT_FALSE(first.controls[2].read_only);
  EXPECT_EQ(first.controls[3].kind, ControlKind::kCheckBox);
  EXPECT_EQ(first.controls[4].kind, ControlKind::kGroupBox);

  const FakeDialogTemplate& second = templates.at(8);
  EXPECT_EQ(second.default_button, 1);  // no default push button: Enter sends IDOK
  EXPECT_EQ(second.controls[0].kind, ControlKind::kListBox);
  EXPECT_TRUE(second.controls[0].sorted);
  EXPECT_EQ(second.controls[1].kind, ControlKind::kButton);
  EXPECT_EQ(second.controls[2].kind, ControlKind::kScrollBar);
  EXPECT_FALSE(second.controls[2].sorted);
}

// Each row puts one control that must be refused into a small dialog whose own id is defined. The
// rows cover an undefined id, a number with a trailing letter, a line that ends after the class, a
// window class without a model and a button style without one. The exception's message has to
// contain the second column, so that the entry at fault can be found in the script.
TEST(ResourceScriptTest, WhatCannotBeReadOrModelledIsRefusedByName) {
  const struct {
    const char* control;
    const char* named;
  } cases[] = {
      {R"(CONTROL "", IDC_MISSING, "Edit", WS_CHILD, 1, 2, 3, 4)", "IDC_MISSING"},
      {R"(CONTROL "", 12x, "Edit", WS_CHILD, 1, 2, 3, 4)", "12x"},
      {R"(CONTROL "", IDC_NAME, "Edit")", "without text, id, class and style"},
      {R"(CONTROL "", IDC_NAME, "msctls_updown32", UDS_WRAP, 1, 2, 3, 4)", "msctls_updown32"},
      {R"(CONTROL "A", IDC_NAME, "Button", BS_AUTORADIOBUTTON, 1, 2, 3, 4)", "BS_AUTORADIOBUTTON"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.control);
    const std::string script =
        std::string("IDD_FIRST DIALOG 0, 0, 1, 1\nBEGIN\n    ") + test.control + "\nEND\n";
    try {
      fakes::dialog_templates(script, kIdsHeader);
      // Reached only when nothing was thrown. ADD_FAILURE is not fatal, so the remaining rows
      // still run; an exception of another type leaves the test body and GoogleTest reports it as
      // a failure.
      ADD_FAILURE() << "read without complaint";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(test.named), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(fakes::dialog_templates("IDD_THIRD DIALOG 0, 0, 1, 1\n", kIdsHeader),
               std::invalid_argument);
}

// What the module's dialogs and their tests rely on in the resource script.
TEST(DialogTemplatesTest, TheModulesTemplatesHoldWhatTheDialogsRelyOn) {
  EXPECT_NE(std::string(fakes::kModuleResourceScript).find("#include \"dialogs/dialog_ids.h\""),
            std::string::npos)
      << "the resource script takes its ids from dialogs/dialog_ids.h";
  const std::map<int, FakeDialogTemplate> templates = fakes::module_dialog_templates();
  std::vector<int> ids;
  for (const auto& entry : templates) ids.push_back(entry.first);
  // A std::map is walked in ascending key order, so the ids are listed ascending whatever their
  // order in the script. A dialog added to the script fails here until its id is entered, and the
  // stop keeps the at() calls below from throwing.
  ASSERT_EQ(ids, (std::vector<int>{104, 109}));
  EXPECT_EQ(templates.at(104).caption, "GPIB Using NI-488.2 -- Configuration");
  // The OK button of this dialog has id 137 rather than IDOK, so the value has to come from the
  // script and not from the fallback of 1.
  EXPECT_EQ(templates.at(104).default_button, 137);
  EXPECT_EQ(templates.at(109).caption, "Select GPIB Board to Configure");
  EXPECT_EQ(templates.at(109).default_button, 1);

  // One bit for each deviation from a plain control, so that a row can combine them: kReadOnly |
  // kDisabled is 3 for control 1002. kDisabled and kHidden are the opposites of the enabled and
  // visible fields, hence the reversed comparisons below.
  enum Flags { kPlain = 0, kReadOnly = 1, kDisabled = 2, kHidden = 4, kSorted = 8 };
  // A control of the script that is not listed here does not fail the test. Ids are unique only
  // within a template: 2 and 108 occur in both, so the lookup goes by template first.
  const struct {
    int template_id;
    int id;
    ControlKind kind;
    const char* text;
    int flags;
  } controls[] = {
      {104, 131, ControlKind::kEdit, "", kPlain},
      {104, 135, ControlKind::kEdit, "", kReadOnly},
      {104, 136, ControlKind::kScrollBar, "", kPlain},
      {104, 132, ControlKind::kEdit, "", kReadOnly},
      {104, 133, ControlKind::kScrollBar, "", kPlain},
      {104, 137, ControlKind::kButton, "OK", kPlain},
      {104, 2, ControlKind::kButton, "Cancel", kPlain},
      {104, 108, ControlKind::kButton, "Help", kPlain},
      {104, 125, ControlKind::kButton, "Defaults", kPlain},
      {104, 1000, ControlKind::kButton, "Edit VISA Config...", kHidden},
      {104, 1004, ControlKind::kStatic, "NI GPIB Board:", kPlain},
      {104, 1002, ControlKind::kEdit, "", kReadOnly | kDisabled},
      {104, 1008, ControlKind::kStatic, "Bus Address:", kPlain},
      {104, 1009, ControlKind::kEdit, "", kReadOnly},
      {104, 1010, ControlKind::kScrollBar, "", kPlain},
      {104, 1011, ControlKind::kCheckBox, "System Controller", kPlain},
      {109, 139, ControlKind::kListBox, "", kSorted},
      {109, 1, ControlKind::kButton, "OK", kPlain},
      {109, 2, ControlKind::kButton, "Cancel", kPlain},
      {109, 108, ControlKind::kButton, "Help", kPlain},
      {109, 1001, ControlKind::kStatic, "Select the GPIB Board you want to configure.", kPlain},
  };
  for (const auto& expected : controls) {
    SCOPED_TRACE("template " + std::to_string(expected.template_id) + ", control " +
                 std::to_string(expected.id));
    const std::vector<FakeControl>& written = templates.at(expected.template_id).controls;
    std::vector<const FakeControl*> found;
    for (const FakeControl& control : written) {
      if (control.id == expected.id) found.push_back(&control);
    }
    // Zero means the control is gone from its template, two or more that its id is ambiguous. The
    // stop comes before found[0] is read and ends the whole test, so later rows are not checked.
    ASSERT_EQ(found.size(), 1u);
    const FakeControl& control = *found[0];
    EXPECT_EQ(control.kind, expected.kind);
    EXPECT_EQ(control.text, expected.text);
    // The flags are checked in both directions: a kPlain row also demands that the control is not
    // read-only, is enabled and visible, and is not sorted.
    EXPECT_EQ(control.read_only, (expected.flags & kReadOnly) != 0);
    EXPECT_EQ(control.enabled, (expected.flags & kDisabled) == 0);
    EXPECT_EQ(control.visible, (expected.flags & kHidden) == 0);
    EXPECT_EQ(control.sorted, (expected.flags & kSorted) != 0);
    EXPECT_FALSE(control.notify);
  }
}

}  // namespace
}  // namespace brisel
