/*
 * Runs the window's commands through the plug-in's slots and words a status line from what
 * changed. start_window_session comes first, since it loads the plug-in whose slots the commands
 * call. Adding, editing and configuring all note the state of session.list before the slot call
 * and compare it afterwards. Removal deletes through the slot, then takes the entry off
 * session.list and session.validation itself.
 */
#include "host/window_actions.h"

#include <algorithm>
#include <cstdio>

#include "host/board_report.h"
#include "host/box_watch.h"
#include "host/exit_codes.h"
#include "host/trace.h"
#include "host/visible_text.h"

namespace tessera_host {
namespace {

std::string row_name(const ConfiguredRow& row) {
  return (row.name.empty() ? "the interface" : row.name) + " (entry " + row.key + ")";
}

// The names of the lines added since the list had `before` lines.
std::string names_added(const PluginSession& session, std::size_t before) {
  // Counts on new lines being appended: with before at 2 and four lines now, it names those at
  // index 2 and 3.
  std::string names;
  const auto& lines = session.list.lines();
  for (std::size_t index = before; index < lines.size(); ++index) {
    std::string name = split_at_tab(lines[index].row).second;
    names += (names.empty() ? "" : ", ") + name + " (" + lines[index].key + ")";
  }
  return names;
}

std::string plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

std::string start_window_session(PluginSession& session, std::string& notice) {
  if (open_plugin(session) != kExitOk) {
    // A refusal by the plug-in itself gets the missing-board explanation; any other load problem
    // gets the advice on where to put the DLL.
    if (session.refused) {
      notice = "brisel32.dll refused to load: it found no NI GPIB board.\n" +
               missing_board_explanation();
    } else {
      notice = "The plug-in is not loaded: " + session.load_problem +
               ".\nPut brisel32.dll beside tessera-host.exe and start again.";
    }
    return "The plug-in is not loaded: " + session.load_problem;
  }
  // Validation needs the loaded plug-in, so it comes second. When it fails the plug-in stays
  // loaded, and the notice says what still works.
  if (validate_stored_entries(session, false) != kExitOk) {
    notice = "The configuration store is not reachable: " + session.store_problem +
             ".\nThe stored entries can be neither listed nor validated; new ones get their "
             "lines, without the values read back.";
    return "The configuration store is not reachable";
  }
  std::size_t rejected = static_cast<std::size_t>(
      std::count_if(session.validation.begin(), session.validation.end(),
                    [](const ValidationResult& result) { return !result.accepted; }));
  return "Loaded brisel32.dll; " +
         plural(session.validation.size(), "stored entry", "stored entries") + " validated, " +
         std::to_string(rejected) + " rejected";
}

std::string add_interface(PluginSession& session, HWND owner) {
  // Both counts must be taken before the slot call, which runs the dialogs and may add lines;
  // taken later, they would show no difference.
  std::size_t before = session.list.lines().size();
  std::size_t dialogs = dialogs_run();
  session.slot<DialogAddInterfaceEntryFn>(kSlotDialogAddInterfaceEntry)(
      reinterpret_cast<WindowHandle>(owner), 0);
  // The list decides whether something was added, not the slot's answer; the dialog count only
  // chooses between "cancelled" and "ended".
  if (session.list.lines().size() <= before) {
    return dialog_cancelled(dialogs) ? "Add cancelled; no interface was added"
                                     : "Add ended; no interface was added";
  }
  return "Added " + names_added(session, before);
}

std::string edit_interface(PluginSession& session, HWND owner, const ConfiguredRow& row) {
  if (row.handle == nullptr) return "The store gave no handle for " + row.key + ": not edited";
  const InterfaceLine* line = session.list.find_key(row.key);
  // The row text is copied because the update may change the list, which could leave line pointing
  // at old data; the line is looked up again after the call.
  std::string before = line != nullptr ? line->row : "";
  std::size_t first_box = boxes_shown();
  std::size_t dialogs = dialogs_run();
  session.slot<DialogUpdateInterfaceEntryFn>(kSlotDialogUpdateInterfaceEntry)(
      reinterpret_cast<WindowHandle>(owner), 0, row.handle);
  bool cancelled = dialog_cancelled(dialogs);
  // A rejected row is settled before cancelled is looked at, so an entry that turns out accepted
  // is reported as such. first_box marks where the boxes of this edit begin.
  if (row.rejected) {
    if (settle_rejected_entry(session, row.key, row.handle, first_box)) {
      return "Edited " + row.key + ": accepted as " +
             split_at_tab(session.list.find_key(row.key)->row).second;
    }
    return "Edit of " + row_name(row) + (cancelled ? " cancelled" : " ended") +
           "; it is still rejected";
  }
  if (cancelled) return "Edit of " + row_name(row) + " cancelled; nothing was changed";
  line = session.list.find_key(row.key);
  if (line == nullptr) return "Edited " + row.key + "; it has no line any more";
  // Only the row text, which holds the names, is compared. An edit that changes just other values,
  // such as the bus address, therefore ends here too.
  if (line->row == before) return "Edit of " + row_name(row) + " ended; its names are unchanged";
  return "Edited " + row.key + ": now " + split_at_tab(line->row).second;
}

std::string removal_question(const ConfiguredRow& row) {
  if (row.rejected) {
    return "Remove the rejected entry " + row_name(row) +
           "?\n\nIt holds no names or logical unit, so none are released.";
  }
  return "Remove " + row_name(row) +
         "?\n\nIts names and logical unit are released, and its board can be configured "
         "again.";
}

std::string remove_interface(PluginSession& session, const ConfiguredRow& row) {
  int release = row.rejected ? 0 : 1;
  int result =
      session.slot<DeleteInterfaceEntryFn>(kSlotDeleteInterfaceEntry)(row.key.c_str(), release);
  trace("delete_interface_entry(%s, %d) answered %d", quoted(row.key).c_str(), release, result);
  session.list.remove_key(row.key);
  auto& validation = session.validation;
  // configured_rows shows a result that was not accepted and has no line as a rejected row, so a
  // result left here would bring the removed entry back into the window.
  validation.erase(std::remove_if(validation.begin(), validation.end(),
                                  [&](const ValidationResult& r) { return r.key == row.key; }),
                   validation.end());
  std::string text = "Removed " + row_name(row);
  // The answer says only that the stored board number names a detected board: a rejected
  // entry never held its board.
  if (result != 0 && !row.rejected) text += "; board GPIB" + row.board + " is free again";
  return text;
}

std::string configure_all(PluginSession& session) {
  std::size_t before = session.list.lines().size();
  session.slot<AutoConfigureInterfacesFn>(kSlotAutoConfigureInterfaces)();
  std::size_t after = session.list.lines().size();
  // The counts are unsigned: going from 3 lines to 2 would wrap round to a huge number without
  // this check.
  std::size_t added = after > before ? after - before : 0;
  if (added == 0)
    return "Configure all: nothing was added: " + nothing_added_reason(session).reason;
  return "Configure all added " + plural(added, "interface", "interfaces") + ": " +
         names_added(session, before);
}

}  // namespace tessera_host
