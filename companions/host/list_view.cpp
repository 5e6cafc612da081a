/*
 * Wraps the messages of a report-mode list view in functions that build the control, append rows,
 * and read or set the selection. The messages are sent, not posted, so the stack structures and
 * borrowed strings they point to need to live no longer than the call.
 */
#include "host/list_view.h"

// After windows.h, which it needs.
#include <commctrl.h>

namespace tessera_host {
namespace {

void set_cell(HWND list, int row, int column, const std::string& text) {
  LVITEMA cell = {};
  cell.iSubItem = column;
  cell.pszText = const_cast<char*>(text.c_str());
  SendMessageA(list, LVM_SETITEMTEXTA, row, reinterpret_cast<LPARAM>(&cell));
}

}  // namespace

HWND create_list_view(HWND parent, int id, const ListColumn* columns, std::size_t count) {
  HWND list = CreateWindowExA(
      WS_EX_CLIENTEDGE, WC_LISTVIEWA, "",
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, 0, 0, 10,
      10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr),
      nullptr);
  SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  // The first value is the mask of styles to change, the second their new state; other extended
  // styles stay as they are.
  SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  for (std::size_t index = 0; index < count; ++index) {
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<char*>(columns[index].title);
    column.cx = columns[index].width;
    SendMessageA(list, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
  }
  return list;
}

// The first cell creates the item, and the others are set at the index the control answers: three
// cells make one insert and two set_cell calls. Without cells no row is added.
void append_list_row(HWND list, const std::vector<std::string>& cells, LPARAM data) {
  if (cells.empty()) return;
  LVITEMA item = {};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  item.pszText = const_cast<char*>(cells[0].c_str());
  item.lParam = data;
  int row =
      static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
  for (std::size_t column = 1; column < cells.size(); ++column) {
    set_cell(list, row, static_cast<int>(column), cells[column]);
  }
}

// The search begins after the given index, so -1 includes row 0.
int list_selection(HWND list) {
  return static_cast<int>(
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void select_list_row(HWND list, int row) {
  LVITEMA state = {};
  // Only the bits named in the mask are changed.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
  SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
}

}  // namespace tessera_host
