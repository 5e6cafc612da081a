#include <gtest/gtest.h>

#include "contract/module_context.h"
#include "dialogs/config_dialog.h"
#include "dialogs/dialog_ids.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"

namespace brisel {
namespace {

class DialogFrameworkTest : public ::testing::Test {
 protected:
  DialogFrameworkTest() {
    bench.add_board(0);
    dialog.m_boardName = "GPIB0";
    dialog.m_mode = MODE_NEW;
  }
  fakes::EntryFixture bench;
  CConfigDialog dialog{bench.context(), nullptr};
};

TEST_F(DialogFrameworkTest, FailedStepPromptsFocusesAndStopsTheExchange) {
  bench.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
    view.type(kIdConfigName, "scope");
    view.set_text(kIdConfigLogicalUnit, "4x");  // step 2 fails
    view.click(kIdConfigSystemController);      // step 3 would take 0
    EXPECT_FALSE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_name, "scope");        // step 1 ran
    EXPECT_EQ(dialog.m_systemController, 1);  // later steps did not
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Please enter an integer.");
    EXPECT_EQ(view.boxes[0].caption, "brisel32.dll");
    EXPECT_EQ(view.boxes[0].style, 48u);
    EXPECT_EQ(view.focused(), kIdConfigLogicalUnit);

    view.set_text(kIdConfigLogicalUnit, " 77 ");
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.m_logicalUnit, 77);
    EXPECT_EQ(dialog.m_systemController, 0);
    dialog.m_busAddress = 99;  // loading does not validate
    EXPECT_TRUE(dialog.UpdateData(false));
    EXPECT_EQ(view.text(kIdConfigBusAddress), "99");
  });
  dialog.DoModal();
  EXPECT_FALSE(dialog.is_open());
  EXPECT_FALSE(dialog.UpdateData(true));  // nothing to exchange once closed
}

TEST_F(DialogFrameworkTest, TakingValuesUncheckedNeverPromptsAndKeepsWhatIsNotAValue) {
  bench.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
    view.set_text(kIdConfigName, std::string(40, 'n').c_str());  // past its 31 characters
    view.set_text(kIdConfigLogicalUnit, "4x");
    view.click(kIdConfigSystemController);
    view.set_text(kIdConfigBusAddress, "31");  // outside 0 to 30
    view.set_text(kIdConfigVisaName, "GPIB9");
    dialog.UpdateDataUnchecked();
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_EQ(view.focused(), kIdConfigSystemController);  // where the click left it
    EXPECT_EQ(dialog.m_name, std::string(40, 'n'));
    EXPECT_EQ(dialog.m_logicalUnit, 32);  // not an integer: kept
    EXPECT_EQ(dialog.m_systemController, 0);
    EXPECT_EQ(dialog.m_busAddress, 31);
    EXPECT_EQ(dialog.m_visaName, "GPIB9");  // every later step ran
  });
  dialog.DoModal();
}

TEST_F(DialogFrameworkTest, UnknownCommandsAndScrollBarsAreLeftToTheSystem) {
  bench.fake.dialogs.scripts.push_back([&](fakes::FakeDialogView& view) {
    DialogClient& client = dialog;
    EXPECT_FALSE(client.on_command(kIdConfigName, 0x0100));  // EN_SETFOCUS: not mapped
    EXPECT_FALSE(client.on_command(4711, kBnClicked));
    EXPECT_TRUE(client.on_vscroll(kSbLineUp, 4711));   // any bar reaches OnVScroll ...
    EXPECT_EQ(view.text(kIdConfigLogicalUnit), "32");  // ... which ignores other bars
    EXPECT_FALSE(view.ended());
  });
  dialog.DoModal();
}

TEST_F(DialogFrameworkTest, DialogThatCannotBeCreatedAnswersFailure) {
  bench.fake.dialogs.failing_templates.insert(kConfigDialogTemplate);
  EXPECT_EQ(dialog.DoModal(), kDialogFailed);
  EXPECT_FALSE(dialog.is_open());
}

}  // namespace
}  // namespace brisel
