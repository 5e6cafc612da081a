/*
 * Builds the menu bar and the key table from the same command numbers, so that the window can
 * handle a menu choice and a key press in one place. Both handles pass to the caller.
 */
#include "host/window_menu.h"

#include "host/interface_window.h"

namespace tessera_host {

HMENU create_window_menu() {
  HMENU commands = CreatePopupMenu();
  // The text after the tab is only displayed; it binds no key. Enter and Alt+F4 are shown in this
  // menu but have no entry in the accelerator table.
  AppendMenuA(commands, MF_STRING, kCommandAdd, "&Add...\tIns");
  AppendMenuA(commands, MF_STRING, kCommandEdit, "&Edit...\tEnter");
  AppendMenuA(commands, MF_STRING, kCommandRemove, "&Remove\tDel");
  AppendMenuA(commands, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(commands, MF_STRING, kCommandConfigureAll, "&Configure all\tCtrl+U");
  AppendMenuA(commands, MF_STRING, kCommandBoards, "&Boards...\tCtrl+B");
  AppendMenuA(commands, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(commands, MF_STRING, kCommandExit, "E&xit\tAlt+F4");
  HMENU bar = CreateMenu();
  // Once attached, the popup belongs to the bar and is destroyed with it.
  AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(commands), "&Interface");
  return bar;
}

HACCEL create_window_accelerators() {
  // With FVIRTKEY the letters are key codes, so they must be capitals and Caps Lock makes no
  // difference.
  ACCEL keys[] = {
      {FVIRTKEY, VK_INSERT, kCommandAdd},
      {FVIRTKEY | FCONTROL, 'N', kCommandAdd},
      {FVIRTKEY, VK_F2, kCommandEdit},
      {FVIRTKEY, VK_DELETE, kCommandRemove},
      {FVIRTKEY | FCONTROL, 'U', kCommandConfigureAll},
      {FVIRTKEY | FCONTROL, 'B', kCommandBoards},
  };
  return CreateAcceleratorTableA(keys, sizeof keys / sizeof keys[0]);
}

}  // namespace tessera_host
