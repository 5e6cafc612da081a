#include "host_window_driver.h"

#include <commctrl.h>

#include "child_process.h"

namespace brisel_wine {
namespace {

constexpr int kCellSize = 512;

// "*Setup" accepts any caption that ends in "Setup", and "*" alone accepts every caption, since
// its suffix is empty. An empty wanted text matches only an empty caption.
bool caption_matches(const std::string& wanted, const std::string& caption) {
  if (wanted.empty() || wanted[0] != '*') return caption == wanted;
  std::string suffix = wanted.substr(1);
  return caption.size() >= suffix.size() &&
         caption.compare(caption.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Carries the criteria into the EnumWindows callback and the result back out; found stays null
// when no window fits.
struct Search {
  DWORD process_id;
  const std::string* caption;
  bool enabled_only;
  HWND found;
};

// TRUE means carry on with the next window, FALSE ends the enumeration, so the first match wins.
// The cheap checks come first because text_of sends a message and may wait for the other process.
BOOL CALLBACK find_top_window(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != search->process_id || !IsWindowVisible(window) ||
      (search->enabled_only && !IsWindowEnabled(window))) {
    return TRUE;
  }
  if (!caption_matches(*search->caption, text_of(window))) return TRUE;
  search->found = window;
  return FALSE;
}

// Memory in the process of a window, for the messages whose data a pointer carries.
class RemoteBlock {
 public:
  // Either step can fail and leave address_ null, which ok() reports; the destructor copes with
  // both cases.
  RemoteBlock(HWND window, std::size_t size) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    process_ =
        OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process_id);
    if (process_ != nullptr) {
      address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
  }
  ~RemoteBlock() {
    // The memory is released through the process handle, so the handle must be closed after it.
    // MEM_RELEASE requires a size of 0.
    if (address_ != nullptr) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_ != nullptr) CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  bool ok() const { return address_ != nullptr; }
  // The result is an address in the other process: it may be passed in messages but not
  // dereferenced here.
  char* at(std::size_t offset) const { return static_cast<char*>(address_) + offset; }
  bool write(std::size_t offset, const void* data, std::size_t size) const {
    return WriteProcessMemory(process_, at(offset), data, size, nullptr) != 0;
  }
  bool read(std::size_t offset, void* data, std::size_t size) const {
    return ReadProcessMemory(process_, at(offset), data, size, nullptr) != 0;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
};

}  // namespace

RunningProgram::RunningProgram(const std::string& program,
                               const std::vector<std::string>& arguments) {
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end_, &write_end, &inherit, 0)) return;
  // The pipe was created inheritable for the child's sake; only the write end should reach it.
  SetHandleInformation(read_end_, HANDLE_FLAG_INHERIT, 0);
  std::string command_line = command_line_for(program, arguments);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = write_end;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(program.c_str(), &command_line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                     &startup, &process)) {
    process_ = process.hProcess;
    process_id_ = process.dwProcessId;
    CloseHandle(process.hThread);
  }
  // The parent's copy of the write end has to go before reading starts, or ReadFile would never
  // see the pipe end and the reader couldn't be joined. This also lets the reader finish when the
  // process failed to start.
  CloseHandle(write_end);
  reader_ = std::thread([this] {
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read_end_, buffer, sizeof buffer, &got, nullptr) && got > 0) {
      std::lock_guard<std::mutex> lock(mutex_);
      output_.append(buffer, got);
    }
  });
}

RunningProgram::~RunningProgram() {
  if (process_ != nullptr) {
    // The process is ended before the join below, because its open write end would keep the reader
    // waiting.
    if (WaitForSingleObject(process_, 0) != WAIT_OBJECT_0) TerminateProcess(process_, 255);
    WaitForSingleObject(process_, 5000);
    CloseHandle(process_);
  }
  if (reader_.joinable()) reader_.join();
  if (read_end_ != nullptr) CloseHandle(read_end_);
}

bool RunningProgram::wait(DWORD timeout_ms, DWORD& exit_code) {
  if (process_ == nullptr || WaitForSingleObject(process_, timeout_ms) != WAIT_OBJECT_0) {
    return false;
  }
  GetExitCodeProcess(process_, &exit_code);
  // Joining the reader means output() is complete once wait has returned true. On false, exit_code
  // is left unset.
  if (reader_.joinable()) reader_.join();
  return true;
}

std::string RunningProgram::output() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return output_;
}

bool wait_until(const std::function<bool()>& condition, DWORD timeout_ms) {
  DWORD start = GetTickCount();
  while (!condition()) {
    // The unsigned subtraction stays right when the tick count wraps. The condition is tested
    // before the clock, so it runs at least once even with a timeout of 0.
    if (GetTickCount() - start > timeout_ms) return false;
    Sleep(50);
  }
  return true;
}

HWND top_window_of(DWORD process_id, const std::string& caption, bool enabled_only) {
  Search search{process_id, &caption, enabled_only, nullptr};
  EnumWindows(find_top_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND wait_for_window(DWORD process_id, const std::string& caption, DWORD timeout_ms) {
  HWND found = nullptr;
  wait_until([&] { return (found = top_window_of(process_id, caption)) != nullptr; }, timeout_ms);
  if (found != nullptr) Sleep(200);  // let it finish coming up
  return found;
}

std::string text_of(HWND window) {
  // Zero-filled, so a window that doesn't answer within 5 seconds yields an empty text.
  char text[4096] = {};
  SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                      SMTO_ABORTIFHUNG, 5000, nullptr);
  return text;
}

std::string item_text(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? text_of(item) : std::string();
}

std::vector<std::vector<std::string>> list_view_rows(HWND list) {
  std::vector<std::vector<std::string>> rows;
  HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
  int columns =
      header != nullptr ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
  int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
  // The list resolves the pointers it is given in its own process, so the item structure sits at
  // offset 0 of the remote block and its text buffer directly behind it.
  RemoteBlock block(list, sizeof(LVITEMA) + kCellSize);
  if (!block.ok()) return rows;
  for (int item = 0; item < count; ++item) {
    std::vector<std::string> cells;
    for (int column = 0; column < columns; ++column) {
      LVITEMA cell = {};
      cell.iSubItem = column;
      cell.pszText = block.at(sizeof(LVITEMA));
      cell.cchTextMax = kCellSize;
      char text[kCellSize] = {};
      // Plants a NUL first, so that the previous cell's text can't show up again if the list
      // writes nothing.
      block.write(sizeof(LVITEMA), text, 1);
      block.write(0, &cell, sizeof cell);
      SendMessageA(list, LVM_GETITEMTEXTA, item, reinterpret_cast<LPARAM>(block.at(0)));
      // Reading one byte less than the buffer holds keeps its final zero as terminator.
      block.read(sizeof(LVITEMA), text, sizeof text - 1);
      cells.push_back(text);
    }
    rows.push_back(cells);
  }
  return rows;
}

int list_view_selection(HWND list) {
  // Starting at -1 searches from the first row; the answer is -1 when nothing is selected.
  return static_cast<int>(
      SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void post_key(HWND control, WPARAM virtual_key) {
  UINT scan = MapVirtualKeyA(static_cast<UINT>(virtual_key), 0);
  // The low word is the repeat count and the scan code starts at bit 16; key-up also sets bits 30
  // and 31 (was down, is being released). Enter, with scan code 0x1C, gives 0x001C0001 and then
  // 0xC01C0001.
  PostMessageA(control, WM_KEYDOWN, virtual_key, 1 | (scan << 16));
  PostMessageA(control, WM_KEYUP, virtual_key, 1 | (scan << 16) | 0xC0000000);
}

HWND focus_of(HWND window) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool press_key_at_focus(HWND window, WPARAM virtual_key) {
  HWND focus = focus_of(window);
  if (focus == nullptr) return false;
  post_key(focus, virtual_key);
  return true;
}

void press_alt(HWND control, char letter) {
  constexpr LPARAM kAltDown = 1 << 29;
  PostMessageA(control, WM_SYSCHAR, static_cast<WPARAM>(letter), 1 | kAltDown);
}

void double_click_row(HWND list, int row) {
  RemoteBlock block(list, sizeof(RECT));
  RECT bounds = {};
  // On input, left says which rectangle is wanted; the list then overwrites the whole structure
  // with the bounds.
  bounds.left = LVIR_LABEL;
  block.write(0, &bounds, sizeof bounds);
  SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(block.at(0)));
  block.read(0, &bounds, sizeof bounds);
  // Aims just inside the label at half the row's height: top 20 and bottom 38 give y = 29.
  LPARAM point = MAKELPARAM(bounds.left + 4, (bounds.top + bounds.bottom) / 2);
  PostMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
  PostMessageA(list, WM_LBUTTONUP, 0, point);
}

void click_button(HWND dialog, int id) {
  PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool press_button(HWND button) {
  if (button == nullptr || !IsWindowVisible(button) || !IsWindowEnabled(button)) return false;
  PostMessageA(button, BM_CLICK, 0, 0);
  return true;
}

void set_item_text(HWND dialog, int id, const std::string& text) {
  SendMessageA(GetDlgItem(dialog, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

}  // namespace brisel_wine
