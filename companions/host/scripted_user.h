// A user who follows a script: waits for each window by caption, takes its picture, selects,
// types and presses buttons, all from a timer that runs inside the modal loops of the
// plug-in's dialogs and message boxes (on the thread that shows them).
#pragma once

#include <string>
#include <vector>

namespace tessera_host {

enum class UserAction {
  kPicture,  // save the window (and, when asked, its owner) as <directory>\<text>.bmp
  kPress,    // click button `control` (IDOK for a message box)
  kSelect,   // select item `index` of list box `control`
  kType,     // replace the text of edit control `control` with `text`
  kKey,      // press the key with virtual-key code `index` in control `control`
};

struct UserStep {
  // The window acted on: the enabled, visible top-level window of the thread with exactly
  // this caption, or, when it starts with "*", a caption that ends with the rest.
  std::string caption;
  UserAction action = UserAction::kPress;
  int control = 0;
  std::string text;
  int index = 0;
  bool with_owner = false;  // kPicture: the window's owner too (a box over its dialog)
};

// Arms the script on the calling thread; pictures go to directory (a Windows path). Each
// picture is reported on standard output as "picture NAME.bmp WIDTHxHEIGHT".
bool start_scripted_user(const std::vector<UserStep>& steps, const std::string& directory);

// True once every step was done.
bool scripted_user_finished();
// What went wrong (a window that did not come up, a picture not written); empty otherwise.
const std::string& scripted_user_failure();

void stop_scripted_user();

}  // namespace tessera_host
