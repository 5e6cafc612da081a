#include "host/interface_window.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/board_report.h"
#include "host/box_watch.h"
#include "host/exit_codes.h"
#include "host/list_view.h"
#include "host/window_actions.h"
#include "host/window_menu.h"
#include "host/window_model.h"

namespace tessera_host {
namespace {

// Posted once the window is up: the session starts with the window on the screen, so that
// the plug-in's warnings come up over it.
constexpr UINT kStartSession = WM_APP + 1;

constexpr int kMargin = 8;
constexpr int kLabelHeight = 16;
constexpr int kTypesHeight = 62;
constexpr int kNoticeHeight = 92;  // at the least; it grows with its text
constexpr int kListMinHeight = 40;
constexpr int kButtonWidth = 120;
constexpr int kButtonHeight = 26;
constexpr int kButtonGap = 6;

const ListColumn kTypeColumns[] = {
    {"Type", 70}, {"Description", 200}, {"Driver", 80}, {"Code", 50}};
const ListColumn kInterfaceColumns[] = {{"VISA name", 80}, {"ZERN name", 84},   {"LU", 40},
                                        {"Board", 46},     {"Bus address", 82}, {"Key", 50},
                                        {"State", 250}};

struct Button {
  int id;
  const char* text;
};

// The order here is the order on the screen and the tab order; an & marks the letter pressed with
// Alt.
const Button kButtons[] = {{kCommandAdd, "&Add..."},
                           {kCommandEdit, "&Edit..."},
                           {kCommandRemove, "&Remove"},
                           {kCommandConfigureAll, "&Configure all"},
                           {kCommandBoards, "&Boards..."}};

// The commands that need a loaded plug-in.
const int kPluginCommands[] = {kCommandAdd, kCommandEdit, kCommandRemove, kCommandConfigureAll};

struct WindowState {
  PluginSession* session = nullptr;
  HWND window = nullptr;
  HWND types = nullptr;
  HWND interfaces = nullptr;
  HWND status = nullptr;
  HWND notice = nullptr;
  HMENU menu = nullptr;
  HWND focus = nullptr;  // the control that had the focus when the window last lost it
  // A copy taken by refill_lists. A row's position here is the same as in the interfaces list,
  // which selected_row relies on, so the list must not be sorted on its own.
  std::vector<ConfiguredRow> rows;
  std::string problem_notice;  // a start-up problem, shown for the life of the window
  // Set once start_window_session has returned; until then run_command ignores everything but
  // Exit.
  bool started = false;
  bool busy = false;  // a command is running (its dialogs are up)
};

WindowState g_state;

HFONT gui_font() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The size of 10 by 10 is a placeholder until layout runs. For a child window the menu argument
// carries the control's id, which GetDlgItem and WM_COMMAND use.
HWND add_control(HWND parent, DWORD extended, const char* class_name, const char* text, DWORD style,
                 int id) {
  HWND control = CreateWindowExA(extended, class_name, text, WS_CHILD | WS_VISIBLE | style, 0, 0,
                                 10, 10, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                 GetModuleHandleA(nullptr), nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(gui_font()), FALSE);
  return control;
}

int selected_index() {
  return list_selection(g_state.interfaces);
}

// Points into g_state.rows, so it is good only until refill_lists replaces them. The bounds check
// covers the moments during a refill when the list and the rows differ.
const ConfiguredRow* selected_row() {
  int index = selected_index();
  if (index < 0 || static_cast<std::size_t>(index) >= g_state.rows.size()) return nullptr;
  return &g_state.rows[index];
}

void select_index(int index) {
  select_list_row(g_state.interfaces, index);
}

// The window's own control that has the focus now, or null.
HWND focused_control() {
  HWND focus = GetFocus();
  return focus != nullptr && IsChild(g_state.window, focus) ? focus : nullptr;
}

void remember_focus() {
  if (HWND focus = focused_control()) g_state.focus = focus;
}

// Gives the focus back to the control that had it, or to the configured interfaces: a
// window that gets the focus itself leaves the keys with no control.
void restore_focus() {
  HWND focus = g_state.focus;
  if (focus == nullptr || !IsWindow(focus) || !IsWindowVisible(focus) || !IsWindowEnabled(focus)) {
    focus = g_state.interfaces;
  }
  SetFocus(focus);
}

void set_status(const std::string& text) {
  SendMessageA(g_state.status, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// A button and its menu item share one id, so both are switched together.
void set_enabled(int id, bool enabled) {
  EnableWindow(GetDlgItem(g_state.window, id), enabled);
  EnableMenuItem(g_state.menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void layout(int width, int height);

// The notice says what is wrong with the installation, or why the selected row was rejected.
void update_notice() {
  std::string text = g_state.problem_notice;
  const ConfiguredRow* row = selected_row();
  if (text.empty() && row != nullptr && row->rejected) {
    text = row->key + " was rejected: " +
           (row->warning.empty() ? std::string("no warning was recorded.") : row->warning) +
           "\nEdit it to correct it, or remove it.";
  }
  // An edit control breaks lines at CR LF only.
  std::string shown;
  for (char c : text) {
    if (c == '\n') shown += '\r';
    shown += c;
  }
  char current[4096] = "";
  GetWindowTextA(g_state.notice, current, sizeof current);
  if (shown == current) return;
  SetWindowTextA(g_state.notice, shown.c_str());
  RECT client = {};
  GetClientRect(g_state.window, &client);
  layout(client.right, client.bottom);
}

void update_commands() {
  bool loaded = g_state.session->module != nullptr;
  const ConfiguredRow* row = selected_row();
  for (int id : kPluginCommands) set_enabled(id, loaded);
  set_enabled(kCommandEdit, loaded && row != nullptr && (!row->rejected || row->handle != nullptr));
  set_enabled(kCommandRemove, loaded && row != nullptr);
  set_enabled(kCommandBoards, g_state.started);
  update_notice();
}

// Fills both lists from the session, keeping the selection on the same entry.
void refill_lists(const std::string& keep_key) {
  const PluginSession& session = *g_state.session;
  SendMessageA(g_state.types, LVM_DELETEALLITEMS, 0, 0);
  for (const InterfaceTypeRow& row : interface_type_rows(session)) {
    append_list_row(g_state.types,
                    {row.type, row.description, row.driver, std::to_string(row.code)}, 0);
  }
  SendMessageA(g_state.interfaces, LVM_DELETEALLITEMS, 0, 0);
  g_state.rows = configured_rows(session);
  int keep = -1;
  for (std::size_t index = 0; index < g_state.rows.size(); ++index) {
    const ConfiguredRow& row = g_state.rows[index];
    // The row's index travels as item data; draw_interface_row uses it to find the entry.
    append_list_row(
        g_state.interfaces,
        {row.visa_name, row.name, row.logical_unit, row.board, row.bus_address, row.key, row.state},
        static_cast<LPARAM>(index));
    if (!keep_key.empty() && row.key == keep_key) keep = static_cast<int>(index);
  }
  // When the kept entry is gone, or no key was given, the first row is selected, so the list has a
  // selection whenever it has rows.
  if (keep < 0 && !g_state.rows.empty()) keep = 0;
  if (keep >= 0) select_index(keep);
  // Needed although selection changes call it too: a list left empty has no new selection to
  // report.
  update_commands();
}

// The height the notice's text takes at the notice's width, as the edit control wraps it.
int notice_text_height() {
  int lines = static_cast<int>(SendMessageA(g_state.notice, EM_GETLINECOUNT, 0, 0));
  if (GetWindowTextLengthA(g_state.notice) == 0) lines = 0;
  HDC dc = GetDC(g_state.notice);
  HGDIOBJ old = SelectObject(dc, gui_font());
  TEXTMETRICA metrics = {};
  GetTextMetricsA(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(g_state.notice, dc);
  return lines * metrics.tmHeight + 4;
}

void layout(int width, int height) {
  SendMessageA(g_state.status, WM_SIZE, 0, 0);
  RECT status = {};
  GetWindowRect(g_state.status, &status);
  int bottom = height - (status.bottom - status.top) - kMargin;
  int list_width = width - 3 * kMargin - kButtonWidth;
  if (list_width < 100) list_width = 100;
  int y = kMargin;
  MoveWindow(GetDlgItem(g_state.window, kIdTypesLabel), kMargin, y, list_width, kLabelHeight, TRUE);
  y += kLabelHeight + 2;
  MoveWindow(g_state.types, kMargin, y, list_width, kTypesHeight, TRUE);
  int buttons_top = y;
  y += kTypesHeight + kMargin;
  MoveWindow(GetDlgItem(g_state.window, kIdInterfacesLabel), kMargin, y, list_width, kLabelHeight,
             TRUE);
  y += kLabelHeight + 2;
  // The notice takes the height its text needs, the list keeping some rows; a longer text
  // scrolls.
  MoveWindow(g_state.notice, kMargin, bottom - kNoticeHeight, list_width, kNoticeHeight, FALSE);
  int needed = notice_text_height();
  int room = bottom - y - kMargin - kListMinHeight;
  int notice_height = needed > kNoticeHeight ? needed : kNoticeHeight;
  if (notice_height > room) notice_height = room > kNoticeHeight ? room : kNoticeHeight;
  ShowScrollBar(g_state.notice, SB_VERT, needed > notice_height);
  int notice_top = bottom - notice_height;
  int list_height = notice_top - kMargin - y;
  if (list_height < kListMinHeight) list_height = kListMinHeight;
  MoveWindow(g_state.interfaces, kMargin, y, list_width, list_height, TRUE);
  MoveWindow(g_state.notice, kMargin, notice_top, list_width, notice_height, TRUE);
  int x = kMargin + list_width + kMargin;
  for (const Button& button : kButtons) {
    MoveWindow(GetDlgItem(g_state.window, button.id), x, buttons_top, kButtonWidth, kButtonHeight,
               TRUE);
    buttons_top += kButtonHeight + kButtonGap;
  }
}

void create_controls(HWND window) {
  g_state.window = window;
  add_control(window, 0, "STATIC", "Interface &types", SS_LEFT, kIdTypesLabel);
  g_state.types = create_list_view(window, kIdInterfaceTypes, kTypeColumns,
                                   sizeof kTypeColumns / sizeof kTypeColumns[0]);
  add_control(window, 0, "STATIC", "Configured inter&faces", SS_LEFT, kIdInterfacesLabel);
  g_state.interfaces = create_list_view(window, kIdConfiguredInterfaces, kInterfaceColumns,
                                        sizeof kInterfaceColumns / sizeof kInterfaceColumns[0]);
  // Read-only text without a frame: it looks like a label, and scrolls when it is long.
  g_state.notice = add_control(window, 0, "EDIT", "",
                               ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL, kIdNotice);
  SendMessageA(g_state.notice, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  ShowScrollBar(g_state.notice, SB_VERT, FALSE);
  for (const Button& button : kButtons) {
    add_control(window, 0, "BUTTON", button.text, WS_TABSTOP | BS_PUSHBUTTON, button.id);
  }
  g_state.status =
      add_control(window, 0, STATUSCLASSNAMEA, "Starting...", SBARS_SIZEGRIP, kIdStatusBar);
  for (const Button& button : kButtons) set_enabled(button.id, false);
}

// Greys the rows of rejected entries.
LRESULT draw_interface_row(NMLVCUSTOMDRAW* draw) {
  // Without this answer the list would not ask again for each item, which is where the colour is
  // set.
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
    std::size_t index = static_cast<std::size_t>(draw->nmcd.lItemlParam);
    if (index < g_state.rows.size() && g_state.rows[index].rejected) {
      draw->clrText = GetSysColor(COLOR_GRAYTEXT);
    }
    return CDRF_DODEFAULT;
  }
  return CDRF_DODEFAULT;
}

void show_boards() {
  const PluginSession& session = *g_state.session;
  std::string report =
      session.module != nullptr ? board_report(session) : missing_board_explanation();
  {
    HostBoxScope own_box;
    MessageBoxA(g_state.window, report.c_str(), "Boards", MB_OK | MB_ICONINFORMATION);
  }
  set_status("Boards: shown what the plug-in found and configured");
}

void run_command(int id) {
  PluginSession& session = *g_state.session;
  if (id == kCommandExit) {
    PostMessageA(g_state.window, WM_CLOSE, 0, 0);
    return;
  }
  if (g_state.busy || !g_state.started) return;
  // A dialog or box disables the window, which takes the focus from its control: the focus
  // is remembered first and given back once the command is done. A command's button (a
  // click, its mnemonic) hands it on to the configured interfaces, which the keys act on.
  remember_focus();
  for (const Button& button : kButtons) {
    if (g_state.focus == GetDlgItem(g_state.window, button.id)) g_state.focus = g_state.interfaces;
  }
  if (id == kCommandBoards) {
    g_state.busy = true;
    show_boards();
    g_state.busy = false;
    if (GetActiveWindow() == g_state.window) restore_focus();
    return;
  }
  if (session.module == nullptr) return;
  const ConfiguredRow* selected = selected_row();
  ConfiguredRow row = selected != nullptr ? *selected : ConfiguredRow();
  std::string keep = row.key;
  std::string status;
  g_state.busy = true;
  switch (id) {
    case kCommandAdd: {
      std::size_t before = session.list.lines().size();
      status = add_interface(session, g_state.window);
      // The new interface is selected.
      if (session.list.lines().size() > before) keep = session.list.lines().back().key;
      break;
    }
    case kCommandEdit:
      if (selected == nullptr) {
        status = "Select an interface to edit";
        break;
      }
      status = edit_interface(session, g_state.window, row);
      break;
    case kCommandRemove: {
      if (selected == nullptr) {
        status = "Select an interface to remove";
        break;
      }
      int answer;
      {
        HostBoxScope own_box;
        answer = MessageBoxA(g_state.window, removal_question(row).c_str(), "Remove Interface",
                             MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
      }
      status = answer == IDYES ? remove_interface(session, row)
                               : "Remove of " + row.key + " cancelled; nothing was changed";
      keep = answer == IDYES ? "" : row.key;
      break;
    }
    case kCommandConfigureAll:
      status = configure_all(session);
      break;
    default:
      break;
  }
  g_state.busy = false;
  refill_lists(keep);
  set_status(status);
  if (GetActiveWindow() == g_state.window) restore_focus();
}

void start_session() {
  std::string notice;
  std::string status = start_window_session(*g_state.session, notice);
  g_state.problem_notice = notice;
  // Set before refill_lists, whose update_commands enables Boards from it.
  g_state.started = true;
  refill_lists("");
  set_status(status);
  SetFocus(g_state.interfaces);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      create_controls(window);
      return 0;
    case WM_SIZE:
      layout(LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_ACTIVATE:
      // Leaving the window keeps its control's focus for the return; coming back (a dialog
      // or box closed, another program left) hands it back instead of to the window itself.
      // While a command runs, what it remembered stands.
      if (LOWORD(wparam) == WA_INACTIVE) {
        if (!g_state.busy) remember_focus();
      } else if (HIWORD(wparam) == 0) {
        restore_focus();
      }
      return 0;
    case WM_SETFOCUS:
      restore_focus();
      return 0;
    case kStartSession:
      start_session();
      return 0;
    case WM_COMMAND: {
      int id = LOWORD(wparam);
      // IsDialogMessage turns Enter and Escape outside the list into IDOK and IDCANCEL.
      if (id == IDOK || id == IDCANCEL) return 0;
      run_command(id);
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      if (header->hwndFrom != g_state.interfaces) break;
      if (header->code == NM_CUSTOMDRAW) {
        return draw_interface_row(reinterpret_cast<NMLVCUSTOMDRAW*>(lparam));
      }
      if (header->code == NM_DBLCLK) {
        // The row double-clicked is the one edited.
        int item = reinterpret_cast<NMITEMACTIVATE*>(lparam)->iItem;
        if (item >= 0) {
          select_index(item);
          run_command(kCommandEdit);
        }
        return 0;
      }
      if (header->code == LVN_ITEMCHANGED) update_commands();
      return 0;
    }
    case WM_CLOSE:
      if (g_state.busy) return 0;
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Enter on a row edits it; on a button it presses the button.
bool handle_enter(const MSG& message) {
  // Has to run before IsDialogMessageA, which would otherwise turn Enter into IDOK, and
  // window_proc drops that.
  if (message.message != WM_KEYDOWN || message.wParam != VK_RETURN) return false;
  if (message.hwnd == g_state.interfaces) {
    PostMessageA(g_state.window, WM_COMMAND, kCommandEdit, 0);
    return true;
  }
  for (const Button& button : kButtons) {
    HWND control = GetDlgItem(g_state.window, button.id);
    if (message.hwnd == control) {
      if (IsWindowEnabled(control)) PostMessageA(g_state.window, WM_COMMAND, button.id, 0);
      return true;
    }
  }
  return false;
}

}  // namespace

int run_interface_window(PluginSession& session) {
  INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  // Cleared for each run. The session is set before the window exists because update_commands
  // reads it on list notifications.
  g_state = WindowState();
  g_state.session = &session;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA window_class = {};
  window_class.lpfnWndProc = window_proc;
  window_class.hInstance = instance;
  window_class.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kInterfaceWindowClass;
  RegisterClassA(&window_class);
  // Made before the window, as create_controls greys menu items during WM_CREATE.
  g_state.menu = create_window_menu();
  HWND window = CreateWindowExA(WS_EX_CONTROLPARENT, kInterfaceWindowClass, kInterfaceWindowTitle,
                                WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 820, 440,
                                nullptr, g_state.menu, instance, nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "tessera-host: the window could not be created\n");
    return kExitUsage;
  }
  HACCEL accelerators = create_window_accelerators();
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  PostMessageA(window, kStartSession, 0, 0);

  MSG message;
  // Ends on WM_QUIT, posted from WM_DESTROY, and on an error, which is -1. A step that handles a
  // message keeps it from the next ones: Enter first, then accelerators, then dialog keys such as
  // Tab.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (handle_enter(message)) continue;
    if (TranslateAcceleratorA(window, accelerators, &message)) continue;
    if (IsDialogMessageA(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DestroyAcceleratorTable(accelerators);
  int code = kExitOk;
  // Read from the session before close_plugin is called on it. A plug-in that did not load
  // outranks a store problem.
  if (session.module == nullptr) {
    code = kExitUsage;
  } else if (!session.store_problem.empty()) {
    code = kExitStore;
  }
  close_plugin(session);
  return code;
}

}  // namespace tessera_host
