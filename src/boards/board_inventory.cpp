#include "boards/board_inventory.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "boards/ni_enumeration.h"
#include "contract/entry_naming.h"
#include "contract/host_contract.h"
#include "contract/message.h"
#include "contract/module_context.h"
#include "settings/install_settings.h"

namespace brisel {

namespace {

enum : int { kIniValueSize = 82 };

constexpr char kIniRelativePath[] = "\\plinth\\plinth.ini";
constexpr char kIniSection[] = "CfgNi488";
constexpr char kAutoDetectKey[] = "AutoDetectCards";
constexpr char kAutoDetectDefault[] = "true";

constexpr char kNoBoardsFormat[] =
    "No %s Interfaces were found on your system. \n\nYou need to install a National "
    "Instruments GPIB card\nand then install and configure the NI 488.2 GPIB "
    "software\nbefore you can configure an interface of this type with\nTessera.\n\n";
constexpr char kNoBoardsCaption[] = "No %s Interfaces Found";
constexpr char kBoardListHeader[] = "The following %s interfaces were found in your system:\n";
// The single %s takes the finished board list, not the interface description.
constexpr char kConfiguredFormat[] =
    "%sThese interfaces have already been configured.  Only 1 configuration entry can exist "
    "for each interface.\n\nYou must use National Instruments' GPIB configuration utilities "
    "to configure additional NI GPIB cards before they can be configured here.\n\n ";
constexpr char kConfiguredCaption[] = "Found %s Interfaces Already Configured";

// Folds ASCII letters only, whatever the locale, which is enough for the "yes" and "true"
// comparisons in detect_boards.
void lower_case(char* text) {
  for (; *text != '\0'; ++text) {
    if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
  }
}

// The INI file's path in its short form when it has one. False when the base directory is
// too long to form the path: the file then counts as missing.
bool form_ini_path(ModuleContext& context, char (&path)[kPathTextSize]) {
  if (!path_under_base_directory(context, kIniRelativePath, path)) return false;
  char short_form[kPathTextSize];
  uint32_t length = context.platform.profile.short_path(path, short_form, sizeof short_form);
  if (length > 0 && length < sizeof short_form) std::memcpy(path, short_form, length + 1);
  return true;
}

// Reads key of the board section, lower-cased; dflt when the INI file counts as missing.
void read_ini_value(ModuleContext& context, const char* path, const char* key, const char* dflt,
                    char value[kIniValueSize]) {
  if (path == nullptr) {
    std::snprintf(value, kIniValueSize, "%s", dflt);
  } else {
    context.platform.profile.read_string(kIniSection, key, dflt, value, kIniValueSize, path);
  }
  lower_case(value);
}

// Leaves configured alone, so marking a board a second time does not lose that state.
void mark_present(BoardSlot& slot, int32_t board_number) {
  slot.present = 1;
  slot.boardNumber = board_number;
}

Message no_boards_message() {
  return Message{format_text(kNoBoardsCaption, kInterfaceDescription),
                 format_text(kNoBoardsFormat, kInterfaceDescription)};
}

// Lists every present board, configured or not.
Message boards_configured_message(const ModuleContext& context) {
  std::string list = format_text(kBoardListHeader, kInterfaceDescription);
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present == 0) continue;
    char name[kBoardNameBufferSize];
    format_board_name(name, sizeof name, slot.boardNumber);
    list += format_text("\t- %s\n", name);
  }
  return Message{format_text(kConfiguredCaption, kInterfaceDescription),
                 format_text(kConfiguredFormat, list.c_str())};
}

}  // namespace

int32_t detect_boards(ModuleContext& context) {
  BoardInventory& boards = context.boards;
  char path_buffer[kPathTextSize];
  const char* path = form_ini_path(context, path_buffer) ? path_buffer : nullptr;

  int32_t count = 0;
  char value[kIniValueSize];
  for (int32_t board = 0; board < kBoardCount; ++board) {
    char key[kBoardNameTextSize];
    format_board_name(key, sizeof key, board);
    read_ini_value(context, path, key, "", value);
    if (std::strncmp(value, "yes", 3) == 0) {
      mark_present(boards.table.rows[board], board);
      ++count;
      ++boards.forced_board_count;
    }
  }

  read_ini_value(context, path, kAutoDetectKey, kAutoDetectDefault, value);
  if (std::strncmp(value, "true", 4) != 0 && std::strncmp(value, "yes", 3) != 0) return count;

  int32_t flags[kBoardCount];
  enumerate_ni_boards(context, flags, kBoardCount, boards.ni_version_text, kNiVersionTextSize);
  for (int32_t board = 0; board < kBoardCount; ++board) {
    if (flags[board] != 0) {
      mark_present(boards.table.rows[board], board);
      ++count;
    }
  }
  return count;
}

// A separate flag marks the work as done because 0 is a valid count. Running detection again would
// also add to forced_board_count a second time.
int32_t detected_board_count(ModuleContext& context) {
  BoardInventory& boards = context.boards;
  if (!boards.detection_done) {
    boards.detected_count = detect_boards(context);
    boards.detection_done = true;
  }
  return boards.detected_count;
}

int32_t unconfigured_board_count(ModuleContext& context) {
  int32_t count = 0;
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present != 0 && slot.configured == 0) ++count;
  }
  return count;
}

// Writes *row only when it answers 1; the caller's value stays as it was otherwise.
int find_board_row(ModuleContext& context, int32_t board_number, int* row) {
  for (int index = 0; index < kBoardCount; ++index) {
    const BoardSlot& slot = context.boards.table.rows[index];
    if (slot.present != 0 && slot.boardNumber == board_number) {
      *row = index;
      return 1;
    }
  }
  return 0;
}

// Leaves name empty unless exactly one board is present and unconfigured, so with two candidates
// no choice is made for the caller.
void single_unconfigured_board_name(ModuleContext& context, char* name, int size) {
  if (size <= 0) return;
  name[0] = '\0';
  if (unconfigured_board_count(context) != 1) return;
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present != 0 && slot.configured == 0) {
      format_board_name(name, static_cast<std::size_t>(size), slot.boardNumber);
      return;
    }
  }
}

int32_t enumerate_unconfigured_boards(ModuleContext& context, BoardNameCallback callback,
                                      void* user) {
  int32_t calls = 0;
  for (const BoardSlot& slot : context.boards.table.rows) {
    if (slot.present == 0 || slot.configured != 0) continue;
    char name[kBoardNameBufferSize];
    format_board_name(name, sizeof name, slot.boardNumber);
    callback(context, name, user);
    ++calls;
  }
  return calls;
}

void show_no_boards_message(ModuleContext& context) {
  show_message(context.platform.user, no_boards_message(), kBoxTaskModal);
}

void show_boards_configured_message(ModuleContext& context) {
  show_message(context.platform.user, boards_configured_message(context), kBoxTaskModal);
}

}  // namespace brisel
