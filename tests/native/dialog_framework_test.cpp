// The dialog framework on a small dialog of its own: data exchange with its validations and
// prompts, the message map, and the default OK and Cancel.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/data_exchange.h"
#include "dialogs/dialog.h"
#include "dialogs/list_box.h"
#include "fake_dialog_view.h"
#include "fake_platform.h"

namespace brisel {
namespace {

using fakes::ControlKind;
using fakes::FakeControl;

enum : int {
  kSampleTemplate = 900,
  kName = 10,    // text, at most 8 characters
  kCount = 11,   // an integer
  kFlag = 12,    // a check box
  kLevel = 13,   // an integer from 0 to 9
  kChoice = 14,  // a list of choices
  kApply = 15,
  kLevelArrows = 16,
  kCode = 17,  // text in a fixed buffer of 5 bytes
};

fakes::FakeDialogTemplate sample_template() {
  auto control = [](int id, ControlKind kind, const char* text) {
    FakeControl made;
    made.id = id;
    made.kind = kind;
    made.text = text;
    return made;
  };
  fakes::FakeDialogTemplate sample;
  sample.caption = "Sample";
  sample.controls = {
      control(kName, ControlKind::kEdit, ""),
      control(kCount, ControlKind::kEdit, ""),
      control(kFlag, ControlKind::kCheckBox, "Flag"),
      control(kLevel, ControlKind::kEdit, ""),
      control(kLevelArrows, ControlKind::kScrollBar, ""),
      control(kChoice, ControlKind::kListBox, ""),
      control(kCode, ControlKind::kEdit, ""),
      control(kApply, ControlKind::kButton, "Apply"),
      control(kIdOk, ControlKind::kButton, "OK"),
      control(kIdCancel, ControlKind::kButton, "Cancel"),
  };
  return sample;
}

class SampleDialog : public CDialog {
 public:
  explicit SampleDialog(ModuleContext& context) : CDialog(context, kSampleTemplate, nullptr) {}

  std::string name = "first";
  int32_t count = 5;
  int32_t flag = 1;
  int32_t level = 3;
  std::string choice = "be";
  char code[5] = "abc";
  CListBox choices;
  // What the handlers were called with, in order.
  std::vector<std::string> calls;

  void OnApply() { calls.push_back("apply"); }
  void OnNameChange() { calls.push_back("name " + view().text(kName)); }
  void OnVScroll(int code, int bar) {
    calls.push_back("scroll " + std::to_string(code) + " " + std::to_string(bar));
  }

 protected:
  void DoDataExchange(DataExchange& exchange) override {
    DDX_Text(exchange, kName, name);
    DDV_MaxChars(exchange, name, 8);
    DDX_Text(exchange, kCount, count);
    DDX_Check(exchange, kFlag, flag);
    DDX_Text(exchange, kLevel, level);
    DDV_MinMaxInt(exchange, level, 0, 9);
    DDX_Control(exchange, kChoice, choices);
    DDX_LBString(exchange, kChoice, choice);
    DDX_Text(exchange, kCode, code);
    DDV_MaxChars(exchange, code, 4);
  }

  MessageMap GetMessageMap() const override;

  int OnInitDialog() override {
    const int answer = CDialog::OnInitDialog();  // attaches the list, still empty
    choices.AddString("gamma");
    choices.AddString("beta");
    choices.AddString("alpha");
    UpdateData(false);
    calls.clear();  // the loading's own EN_CHANGE
    calls.push_back("init");
    return answer;
  }

  void OnShown() override { calls.push_back("shown"); }
};

constexpr MessageMapEntry kSampleMessageMap[] = {
    on_command<SampleDialog, &SampleDialog::OnApply>(kApply, kBnClicked),
    on_command<SampleDialog, &SampleDialog::OnNameChange>(kName, kEnChange),
    on_vscroll<SampleDialog, &SampleDialog::OnVScroll>(),
};

MessageMap SampleDialog::GetMessageMap() const {
  return MessageMap{kSampleMessageMap, static_cast<int>(std::size(kSampleMessageMap))};
}

class DialogFrameworkTest : public ::testing::Test {
 protected:
  DialogFrameworkTest() { platform.dialogs.templates = {{kSampleTemplate, sample_template()}}; }

  void script(fakes::FakeDialogRunner::Script steps) {
    platform.dialogs.scripts.push_back(std::move(steps));
  }

  fakes::FakePlatform platform;
  SampleDialog dialog{*platform.context};
};

TEST_F(DialogFrameworkTest, OpeningLoadsEveryControlThenShowsTheDialogOnce) {
  script([&](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.text(kName), "first");
    EXPECT_EQ(view.limit(kName), 8);  // loading limits the text control
    EXPECT_EQ(view.text(kCount), "5");
    EXPECT_EQ(view.check(kFlag), 1);
    EXPECT_EQ(view.text(kLevel), "3");
    EXPECT_EQ(view.list_text(kChoice, view.list_selection(kChoice)), "beta");  // begins with it
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"init", "shown"}));

    view.list_set_selection(kChoice, kLbErr);
    dialog.choice = "delta";  // no item begins with it: nothing is selected
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(view.list_selection(kChoice), kLbErr);
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.choice, "");  // nothing selected
  });
  dialog.DoModal();
  EXPECT_EQ(platform.dialogs.runs.back().init_answer, 1);  // the focus to the first tab stop
}

TEST_F(DialogFrameworkTest, FailedStepPromptsFocusesAndStopsTheExchange) {
  script([&](fakes::FakeDialogView& view) {
    view.type(kName, "scope");
    view.set_text(kCount, "4x");  // step 2 fails
    view.click(kFlag);            // step 3 would take 0
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.name, "scope");  // step 1 ran
    EXPECT_EQ(dialog.flag, 1);        // later steps did not
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Please enter an integer.");
    EXPECT_EQ(view.boxes[0].caption, "brisel32.dll");
    EXPECT_EQ(view.boxes[0].style, 48u);
    EXPECT_EQ(view.focused(), kCount);

    view.set_text(kCount, " 77 ");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.count, 77);
    EXPECT_EQ(dialog.flag, 0);
    dialog.level = 99;  // loading does not validate
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(view.text(kLevel), "99");
  });
  dialog.DoModal();
  EXPECT_FALSE(dialog.is_open());
  EXPECT_FALSE(dialog.UpdateData(true));  // nothing to exchange once closed
}

TEST_F(DialogFrameworkTest, EachValidationPromptsWithItsLimitsAndFocusesItsControl) {
  const struct {
    int control;
    const char* text;
    const char* prompt;
  } cases[] = {
      {kName, "ninechars", "Please enter no more than 8 characters."},
      {kCount, "2147483648", "Please enter an integer."},  // past 32 bits
      {kCount, "", "Please enter an integer."},
      {kLevel, "10", "Please enter an integer between 0 and 9."},
      {kLevel, "-1", "Please enter an integer between 0 and 9."},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.text);
    SampleDialog fresh(*platform.context);
    script([&](fakes::FakeDialogView& view) {
      view.set_text(test.control, test.text);
      EXPECT_FALSE(fresh.UpdateData(true));
      ASSERT_EQ(view.boxes.size(), 1u);
      EXPECT_EQ(view.boxes[0].text, test.prompt);
      EXPECT_EQ(view.focused(), test.control);
    });
    fresh.DoModal();
  }
  script([&](fakes::FakeDialogView& view) {  // each at its limit
    view.set_text(kName, "eight ch");
    view.set_text(kCount, "-2147483648");
    view.set_text(kLevel, "9");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_TRUE(view.boxes.empty());
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.name, "eight ch");
  EXPECT_EQ(dialog.count, INT32_MIN);
  EXPECT_EQ(dialog.level, 9);
}

TEST_F(DialogFrameworkTest, TakingValuesUncheckedNeverPromptsAndKeepsWhatIsNotAValue) {
  script([&](fakes::FakeDialogView& view) {
    view.set_text(kName, std::string(40, 'n').c_str());  // past its 8 characters
    view.set_text(kCount, "4x");
    view.click(kFlag);
    view.set_text(kLevel, "31");  // outside 0 to 9
    view.select(kChoice, 0);
    dialog.UpdateDataUnchecked();
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(view.focused(), kChoice);  // where the selection left it
    EXPECT_EQ(dialog.name, std::string(40, 'n'));
    EXPECT_EQ(dialog.count, 5);  // not an integer: kept
    EXPECT_EQ(dialog.flag, 0);
    EXPECT_EQ(dialog.level, 31);
    EXPECT_EQ(dialog.choice, "gamma");  // every later step ran
  });
  dialog.DoModal();
}

TEST_F(DialogFrameworkTest, AFixedBufferTakesTheTextsThatFitAndNeverCutsOne) {
  script([&](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.text(kCode), "abc");
    EXPECT_EQ(view.limit(kCode), 4);
    view.set_text(kCode, "wxyz");  // with its NUL, exactly the buffer
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_STREQ(dialog.code, "wxyz");
    EXPECT_EQ(dialog.failed_control(), 0);

    view.set_text(kCode, "vwxyz");
    dialog.UpdateDataUnchecked();
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_STREQ(dialog.code, "wxyz");  // kept whole, not cut to "vwxy"
    EXPECT_FALSE(dialog.UpdateData(true));
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Please enter no more than 4 characters.");
    EXPECT_EQ(view.focused(), kCode);
    EXPECT_EQ(dialog.failed_control(), kCode);
    EXPECT_STREQ(dialog.code, "wxyz");
  });
  dialog.DoModal();
}

TEST_F(DialogFrameworkTest, TheMessageMapTakesItsCommandsAndEveryScrollBar) {
  script([&](fakes::FakeDialogView& view) {
    dialog.calls.clear();
    view.type(kName, "x");
    view.click(kApply);
    view.arrow(kLevelArrows, kSbLineUp);
    EXPECT_EQ(dialog.calls,
              (std::vector<std::string>{"name x", "apply", "scroll 0 16", "scroll 8 16"}));

    DialogClient& client = dialog;
    dialog.calls.clear();
    EXPECT_FALSE(client.on_command(kName, 0x0100));  // EN_SETFOCUS: not mapped
    EXPECT_FALSE(client.on_command(4711, kBnClicked));
    EXPECT_FALSE(client.on_command(kIdOk, kEnChange));  // OK only by a click
    EXPECT_TRUE(dialog.calls.empty());
    EXPECT_TRUE(client.on_vscroll(kSbLineDown, 4711));  // any bar reaches the handler
    EXPECT_EQ(dialog.calls, (std::vector<std::string>{"scroll 1 4711"}));
    EXPECT_FALSE(view.ended());
  });
  dialog.DoModal();
}

TEST_F(DialogFrameworkTest, OkTakesTheValuesOrStaysOpenAndCancelLeavesThem) {
  script([&](fakes::FakeDialogView& view) {
    view.type(kLevel, "12");
    view.press_enter();  // the template's default button: OK
    EXPECT_FALSE(view.ended());
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.focused(), kLevel);
    view.type(kLevel, "7");
    view.click(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.level, 7);

  script([&](fakes::FakeDialogView& view) {
    view.type(kLevel, "8");
    view.click(kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
  EXPECT_EQ(dialog.level, 7);
  EXPECT_FALSE(platform.dialogs.runs.back().closed_by_runner);
}

TEST_F(DialogFrameworkTest, DialogWithoutMapOrExchangeEndsWithOkAndLeavesScrollBars) {
  CDialog plain(*platform.context, kSampleTemplate, nullptr);
  script([&](fakes::FakeDialogView& view) {
    DialogClient& client = plain;
    EXPECT_FALSE(client.on_vscroll(kSbLineUp, kLevelArrows));
    EXPECT_FALSE(client.on_command(kApply, kBnClicked));
    EXPECT_EQ(view.text(kName), "");  // nothing loaded
    view.click(kIdOk);
  });
  EXPECT_EQ(plain.DoModal(), kIdOk);
}

TEST_F(DialogFrameworkTest, DialogThatCannotBeCreatedAnswersFailure) {
  platform.dialogs.failing_templates.insert(kSampleTemplate);
  EXPECT_EQ(dialog.DoModal(), kDialogFailed);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_TRUE(dialog.calls.empty());  // it never opened

  CDialog unknown(*platform.context, 901, nullptr);  // a template the module lacks
  EXPECT_EQ(unknown.DoModal(), kDialogFailed);
}

}  // namespace
}  // namespace brisel
