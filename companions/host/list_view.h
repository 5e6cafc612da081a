// Small helpers over the common controls' list view in report mode.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tessera_host {

struct ListColumn {
  const char* title;
  int width;
};

// A report-mode list view, one row selectable, with the given columns.
HWND create_list_view(HWND parent, int id, const ListColumn* columns, std::size_t count);

// Appends a row of cells, the first cell the item's own text; data goes with the row.
void append_list_row(HWND list, const std::vector<std::string>& cells, LPARAM data);

// The selected row, or -1.
int list_selection(HWND list);
void select_list_row(HWND list, int row);

}  // namespace tessera_host
