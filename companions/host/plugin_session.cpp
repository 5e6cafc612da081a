/*
 * Loads brisel32.dll from the host's directory, checks its entry table, takes its calls back and
 * validates the stored entries. open_plugin comes first: it fills session.table, which
 * validate_stored_entries calls through, and the plug-in it loads brings in the library that
 * bind_store needs. Callbacks reach the interface list through g_session, set on a successful open
 * and cleared by close_plugin. Validation records one ValidationResult per key;
 * settle_rejected_entry later amends that record and the list.
 */
#include "host/plugin_session.h"

#include <algorithm>
#include <cstdio>

#include "host/board_report.h"
#include "host/box_watch.h"
#include "host/exit_codes.h"
#include "host/find_export.h"
#include "host/host_files.h"
#include "host/interface_row.h"
#include "host/suite_settings.h"
#include "host/trace.h"
#include "host/visible_text.h"
#include "host/wide_text.h"

namespace tessera_host {
namespace {

constexpr int kGetEntryPointsOrdinal = 10;

// The callbacks carry no context of their own; the host drives one plug-in at a time.
PluginSession* g_session = nullptr;

// A null handle gives an empty key. strnlen stops at 32 characters, so a key that fills them
// without a closing NUL still ends there.
std::string handle_key(EntryHandle handle) {
  if (handle == nullptr) return "";
  return std::string(entry_handle_key(handle), strnlen(entry_handle_key(handle), 32));
}

int BRISEL_CDECL add_interface_line(const char* row, EntryHandle handle) {
  std::string text = row != nullptr ? row : "";
  trace("add_interface_line(%s, entry %s)", quoted(text).c_str(),
        handle != nullptr ? quoted(handle_key(handle)).c_str() : "(no handle)");
  if (g_session != nullptr) g_session->list.add(text, handle);
  return 1;
}

int BRISEL_CDECL remove_interface_line(const char* row) {
  std::string text = row != nullptr ? row : "";
  bool removed = g_session != nullptr && g_session->list.remove_row(text);
  trace("remove_interface_line(%s)%s", quoted(text).c_str(),
        removed ? "" : " -- no line has this text");
  return removed ? 1 : 0;
}

// Why Windows would not load the file: the usual errors in words, others by number.
std::string load_error_text(const std::string& path, DWORD error) {
  switch (error) {
    case ERROR_BAD_EXE_FORMAT:
      return path + " is not a 32-bit Windows DLL (a 64-bit build, or not a DLL at all)";
    // open_plugin has already found the file itself, so a module not found here is one that the
    // plug-in depends on.
    case ERROR_MOD_NOT_FOUND:
    case ERROR_PROC_NOT_FOUND:
      return path + " needs a library or a function of one that this system lacks (error " +
             std::to_string(error) + ")";
    case ERROR_ACCESS_DENIED:
      return path + " cannot be read (access denied)";
    default:
      return path + " could not be loaded (Windows error " + std::to_string(error) + ")";
  }
}

}  // namespace

int open_plugin(PluginSession& session) {
  std::string path = host_directory() + "\\brisel32.dll";
  if (!file_exists(path)) {
    session.load_problem = "the plug-in " + path + " was not found beside the host";
    std::fprintf(stderr, "tessera-host: %s\n", session.load_problem.c_str());
    return kExitUsage;
  }
  // A full path: the plug-in is never looked for along the search path.
  session.module = LoadLibraryW(wide_from_utf8(path).c_str());
  if (session.module == nullptr) {
    // Read at once, since later Windows calls may replace the error code.
    DWORD error = GetLastError();
    // Windows reports this error when a DLL's entry function answers FALSE. The refused flag lets
    // callers tell this case from the other failures, which share its exit code.
    if (error == ERROR_DLL_INIT_FAILED) {
      session.refused = true;
      session.load_problem = "the plug-in refused to load: no NI GPIB board was found";
      std::fprintf(stderr, "tessera-host: %s\n%s", session.load_problem.c_str(),
                   missing_board_explanation().c_str());
    } else {
      session.load_problem = load_error_text(path, error);
      std::fprintf(stderr, "tessera-host: %s\n", session.load_problem.c_str());
    }
    return kExitUsage;
  }
  auto get_entry_points =
      find_export<GetEntryPointsFn>(session.module, MAKEINTRESOURCEA(kGetEntryPointsOrdinal));
  if (get_entry_points == nullptr) {
    session.load_problem = path + " has no get_entry_points (ordinal 10)";
    std::fprintf(stderr, "tessera-host: %s\n", session.load_problem.c_str());
    close_plugin(session);
    return kExitUsage;
  }
  get_entry_points(session.table);
  // With each slot checked here, code that calls through PluginSession::slot needs no null test of
  // its own.
  for (int index = 0; index < kEntryPointSlotCount; ++index) {
    if (session.table[index] == nullptr) {
      session.load_problem =
          "the plug-in left slot " + std::to_string(index) + " of its entry table empty";
      std::fprintf(stderr, "tessera-host: %s\n", session.load_problem.c_str());
      close_plugin(session);
      return kExitUsage;
    }
  }
  session.callbacks.add_interface_line = add_interface_line;
  session.callbacks.remove_interface_line = remove_interface_line;
  // Set before registering, so that a callback made during the registration already finds its
  // session. The session must stay in place until close_plugin, because g_session holds its
  // address.
  g_session = &session;
  session.slot<RegisterTesseraCallbacksFn>(kSlotRegisterTesseraCallbacks)(&session.callbacks);
  return kExitOk;
}

// Without VISA the stored VISAName is not read and the row shows "n/a" in its place.
std::string stored_entry_row(const PluginSession& session, const std::string& key) {
  std::string visa_name = visa_present() ? entry_text(session.store, key, "VISAName") : "n/a";
  return interface_row(visa_name, entry_text(session.store, key, "Name"));
}

bool settle_rejected_entry(PluginSession& session, const std::string& key, EntryHandle handle,
                           std::size_t first_box) {
  auto result = std::find_if(session.validation.begin(), session.validation.end(),
                             [&](const ValidationResult& r) { return r.key == key; });
  bool active = handle != nullptr && entry_handle_active(handle) != 0;
  if (active) {
    if (result != session.validation.end()) {
      result->accepted = true;
      result->boxes.clear();
    }
    // The plug-in may have handed a line during the update; one is built here when the list has
    // none for the key, so the entry does not appear twice.
    if (session.list.find_key(key) == nullptr)
      session.list.add(stored_entry_row(session, key), handle);
    return true;
  }
  // A line handed for new names belongs to an entry that holds none of them.
  session.list.remove_key(key);
  std::vector<std::size_t> warnings;
  // Boxes with an owner are left out. With first_box 4 and six boxes shown by now, box 4 owned and
  // box 5 not, warnings becomes {5}; were both owned, the entry would keep its earlier boxes.
  for (std::size_t box = first_box; box < boxes_shown(); ++box) {
    if (!shown_box(box).owned) warnings.push_back(box);
  }
  if (!warnings.empty() && result != session.validation.end()) result->boxes = warnings;
  return false;
}

int validate_stored_entries(PluginSession& session, bool announce_rejections) {
  std::string error;
  if (!bind_store(session.store, error)) {
    session.store_problem = error;
    std::fprintf(stderr, "tessera-host: the configuration store is not reachable: %s\n",
                 error.c_str());
    return kExitStore;
  }
  auto validate = session.slot<ValidExistingInterfaceEntryFn>(kSlotValidExistingInterfaceEntry);
  // The keys are taken first: validation writes to the store.
  for (const std::string& key : stored_keys(session.store, "nigpib")) {
    ValidationResult result;
    result.key = key;
    // The count before the call is the index of the next box: if it goes from 2 to 4 during
    // validation, boxes becomes {2, 3}.
    std::size_t first_box = boxes_shown();
    result.accepted = validate(key.c_str()) != 0;
    for (std::size_t box = first_box; box < boxes_shown(); ++box) result.boxes.push_back(box);
    if (result.accepted) {
      session.list.add(stored_entry_row(session, key), session.store.entry_handle(key.c_str()));
    }
    if (announce_rejections && !result.accepted) {
      std::fprintf(stderr, "tessera-host: stored entry %s rejected at start-up\n",
                   quoted(utf8_from_ansi(key)).c_str());
    }
    session.validation.push_back(result);
  }
  return kExitOk;
}

// A repeated call does nothing. g_session is cleared after the unloading, so a callback made while
// the DLL shuts down still finds its session. The addresses in table must not be called
// afterwards.
void close_plugin(PluginSession& session) {
  if (session.module != nullptr) FreeLibrary(session.module);
  session.module = nullptr;
  if (g_session == &session) g_session = nullptr;
}

}  // namespace tessera_host
