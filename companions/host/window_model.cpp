/*
 * Builds the rows of the window's two lists afresh from the session on each call, changing nothing
 * in it. configured_rows takes the interface list's lines first, then adds the rejected entries
 * from the validation results. Both kinds get their logical unit, board and bus address from the
 * store through read_back.
 */
#include "host/window_model.h"

#include <tuple>

#include "host/box_watch.h"
#include "host/interface_row.h"
#include "host/suite_settings.h"

namespace tessera_host {
namespace {

void read_back(const PluginSession& session, ConfiguredRow& row) {
  row.logical_unit = entry_text(session.store, row.key, "LU");
  row.board = entry_text(session.store, row.key, "BoardNumber");
  row.bus_address = entry_text(session.store, row.key, "BusAddress");
}

}  // namespace

std::pair<std::string, std::string> split_at_tab(const std::string& text) {
  // Only the first TAB splits: "A", TAB, "B", TAB, "C" gives "A" and the rest with its TAB.
  std::string::size_type tab = text.find('\t');
  if (tab == std::string::npos) return {text, ""};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

std::vector<InterfaceTypeRow> interface_type_rows(const PluginSession& session) {
  std::vector<InterfaceTypeRow> rows;
  // The slots belong to the loaded plug-in, so without a module there is nothing to ask and the
  // list stays empty.
  if (session.module == nullptr) return rows;
  const char* description = session.slot<GetInterfaceDescriptionFn>(kSlotGetInterfaceDescription)();
  const char* driver = session.slot<GetDriverNameFn>(kSlotGetDriverName)();
  InterfaceTypeRow row;
  // A std::string must not be built from a null pointer, so a null answer becomes an empty text.
  std::tie(row.type, row.description) = split_at_tab(description != nullptr ? description : "");
  row.driver = driver != nullptr ? driver : "";
  row.code = session.slot<GetInterfaceTypeFn>(kSlotGetInterfaceType)();
  rows.push_back(row);
  return rows;
}

std::vector<ConfiguredRow> configured_rows(const PluginSession& session) {
  std::vector<ConfiguredRow> rows;
  for (const InterfaceLine& line : session.list.lines()) {
    ConfiguredRow row;
    std::tie(row.visa_name, row.name) = split_at_tab(line.row);
    row.key = line.key;
    row.handle = line.handle;
    read_back(session, row);
    rows.push_back(row);
  }
  // A rejected entry has no line: the plug-in never reported it. Its names come from the
  // store, in the same form as a row.
  for (const ValidationResult& result : session.validation) {
    // A rejected entry that has since gained a line, for example through an edit, is already among
    // the rows above; skipping it keeps it from showing twice.
    if (result.accepted || session.list.find_key(result.key) != nullptr) continue;
    ConfiguredRow row;
    std::string visa_name =
        visa_present() ? entry_text(session.store, result.key, "VISAName") : "n/a";
    std::tie(row.visa_name, row.name) =
        split_at_tab(interface_row(visa_name, entry_text(session.store, result.key, "Name")));
    row.key = result.key;
    row.handle = session.store.entry_handle(result.key.c_str());
    row.rejected = true;
    row.state = "rejected";
    // Only the first box shown during validation gives the state and the warning; with none, the
    // state stays plain "rejected".
    if (!result.boxes.empty()) {
      const ShownBox& box = shown_box(result.boxes.front());
      row.state += ": " + box.caption;
      row.warning = box.text;
    }
    read_back(session, row);
    rows.push_back(row);
  }
  return rows;
}

}  // namespace tessera_host
