/*
 * Drives the board selection dialog without a real window. A test puts boards into a fake
 * installation, queues a script with the fake runner and calls DoModal, which plays the script
 * against a fake view. Checks inside the script see the dialog while it is open; checks after
 * DoModal see its answer, m_selection and what the fakes recorded. A script has to be queued
 * before DoModal runs, or there is nothing to play.
 */
#include "dialogs/board_select_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/module_context.h"
#include "dialogs/dialog_ids.h"
#include "fake_dialog_view.h"
#include "fake_utility_library.h"

namespace brisel {
namespace {

using Names = std::vector<std::string>;

class BoardSelectDialogTest : public ::testing::Test {
 protected:
  ModuleContext& context() { return installation.context(); }
  fakes::FakeDialogRunner& dialogs() { return installation.fake.dialogs; }

  fakes::EntryFixture installation;
  // Must stay below installation: members are built in the order they are declared, and the dialog
  // takes its context from the installation.
  CBoardSelectDialog dialog{installation.context(), nullptr};
};

TEST_F(BoardSelectDialogTest, ListsUnconfiguredBoardsSortedWithTheFirstSelected) {
  installation.add_board(1);
  installation.add_board(2, /*configured=*/true);
  installation.add_board(3);
  dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.caption(), "Select GPIB Board to Configure");
    EXPECT_EQ(view.items(kIdSelectBoardList), (Names{"GPIB1", "GPIB3"}));
    EXPECT_EQ(view.list_selection(kIdSelectBoardList), 0);
    EXPECT_EQ(dialog.m_selection, "GPIB1");
    view.click(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.m_selection, "GPIB1");
  EXPECT_EQ(dialogs().runs.back().init_answer, 1);  // the focus goes to the list
}

// No board is installed, so the list starts empty and its content comes from the script alone.
// GPIB7 goes in first and is then displaced by GPIB3, so a selection that stuck to the first name
// added would fail here.
TEST_F(BoardSelectDialogTest, WhateverLandsFirstInSortedOrderIsSelected) {
  dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
    for (const char* name : {"GPIB7", "GPIB3", "GPIB5"}) {
      EXPECT_EQ(CBoardSelectDialog::AddBoardToList(context(), name, &dialog), 1);
    }
    EXPECT_EQ(view.items(kIdSelectBoardList), (Names{"GPIB3", "GPIB5", "GPIB7"}));
    EXPECT_EQ(view.list_selection(kIdSelectBoardList), 0);
    EXPECT_EQ(dialog.m_selection, "GPIB3");
    view.click(kIdOk);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.m_selection, "GPIB3");
}

TEST_F(BoardSelectDialogTest, ChosenBoardAndEnterAnswerOkWithIt) {
  installation.add_board(1);
  installation.add_board(3);
  dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
    // Rows count from 0 in sorted order, so row 1 of GPIB1, GPIB3 is GPIB3.
    EXPECT_TRUE(view.select(kIdSelectBoardList, 1));
    EXPECT_EQ(dialog.m_selection, "GPIB3");  // follows the selection
    EXPECT_TRUE(view.press_enter());
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.m_selection, "GPIB3");
}

TEST_F(BoardSelectDialogTest, DoubleClickChoosesTheBoardAsOkDoes) {
  installation.add_board(1);
  installation.add_board(3);
  installation.add_board(5);
  dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
    EXPECT_TRUE(view.double_click(kIdSelectBoardList, 2));
    EXPECT_TRUE(view.ended());
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_EQ(dialog.m_selection, "GPIB5");
}

TEST_F(BoardSelectDialogTest, DoubleClickWithNothingSelectedChoosesNothing) {
  dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
    // The notification is sent through the client interface because an empty list has no row for
    // the view to double-click. It counts as handled, yet the dialog has to stay open.
    DialogClient& client = dialog;
    EXPECT_TRUE(client.on_command(kIdSelectBoardList, kLbnDblClk));  // an empty list
    EXPECT_FALSE(view.ended());
  });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);  // closed by the runner
}

TEST_F(BoardSelectDialogTest, CancelAnswersCancelWithAnEmptySelection) {
  installation.add_board(1);
  installation.add_board(3);
  // One dialog object is run twice, so the second pass also shows that it can open again after a
  // cancel.
  for (bool escape : {false, true}) {
    dialogs().scripts.push_back([&](fakes::FakeDialogView& view) {
      // Moves the selection to GPIB3 first, so that the empty m_selection afterwards must come
      // from the cancel.
      view.select(kIdSelectBoardList, 1);
      if (escape) {
        view.press_escape();
      } else {
        view.click(kIdCancel);
      }
    });
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
    EXPECT_EQ(dialog.m_selection, "");
  }
}

TEST_F(BoardSelectDialogTest, ExplanationNamesTheInterfaceDescriptionTwice) {
  installation.add_board(0);
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) {
    EXPECT_EQ(view.text(kIdSelectExplanation),
              "The list box below identifies all  GPIB\tGPIB Using NI-488.2 interfaces that "
              "have not been configured.  Select the  GPIB\tGPIB Using NI-488.2 interface you "
              "want to configure from the list.");
  });
  dialog.DoModal();
}

TEST_F(BoardSelectDialogTest, HelpShowsTheTaskModalHelpText) {
  installation.add_board(0);
  dialogs().scripts.push_back([](fakes::FakeDialogView& view) { view.click(kIdSelectHelp); });
  dialog.DoModal();
  // An ASSERT rather than an EXPECT, because boxes[0] may be read only if the box exists.
  ASSERT_EQ(installation.fake.user.boxes.size(), 1u);
  const fakes::FakeUser::Box& box = installation.fake.user.boxes[0];
  EXPECT_EQ(box.owner, nullptr);
  EXPECT_EQ(box.style, 0x2000u);
  EXPECT_EQ(box.caption, " GPIB\tGPIB Using NI-488.2 Help");
  EXPECT_EQ(box.text,
            "The  GPIB\tGPIB Using NI-488.2 interface provides Quorra support for\nNational "
            "Instruments GPIB cards.\n\n");
}

TEST_F(BoardSelectDialogTest, AddingWithoutADialogAnswersZeroAndChangesNothing) {
  // Called directly, without DoModal, which is why no run may be recorded below.
  EXPECT_EQ(CBoardSelectDialog::AddBoardToList(context(), "GPIB0", nullptr), 0);
  EXPECT_EQ(dialog.m_selection, "");
  EXPECT_TRUE(dialogs().runs.empty());
}

}  // namespace
}  // namespace brisel
