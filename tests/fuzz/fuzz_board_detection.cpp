// Board detection from arbitrary INI values, enumeration buffers, counts and answers, and
// "CurrentVersion" bytes: every row is either untouched or present with its own number,
// the count and the version text are what the inputs give, the version text and the
// messages stay terminated within their buffers, and nothing stays loaded, allocated or
// open afterwards.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "boards/board_inventory.h"
#include "boards/ni_enumeration.h"
#include "contract/binary_interface.h"
#include "contract/module_context.h"
#include "fake_enumeration.h"
#include "fake_platform.h"
#include "settings/install_settings.h"

namespace {

using brisel::fakes::FakePlatform;

constexpr char kRoot[] = "SOFTWARE\\Corvane\\Quorra\\CurrentVersion";
constexpr char kNiKey[] = "SOFTWARE\\National Instruments\\NI-488.2M";
constexpr char kSection[] = "CfgNi488";
constexpr size_t kIniValueChars = 81;

void check(bool condition) {
  if (!condition) __builtin_trap();
}

// What the enumeration export does in this run: fill the buffer with one byte, place
// some records, write a count, answer.
struct EnumerationScript {
  uint8_t fill = 0;
  std::vector<std::pair<int, int32_t>> records;  // slot, board number
  int32_t count = 0;
  int answer = 0;
  int calls = 0;
  std::vector<uint8_t> filled;  // the buffer as the export left it
};
EnumerationScript g_script;

extern "C" int fuzz_enumerate_gpib_interfaces(void* buffer) {
  ++g_script.calls;
  auto* bytes = static_cast<uint8_t*>(buffer);
  std::memset(bytes, g_script.fill, kEnumerationBufferSize);
  for (const auto& [slot, board] : g_script.records) {
    std::memcpy(bytes + kEnumerationRecordStride * slot + kEnumerationBoardNumberOffset, &board,
                sizeof board);
  }
  std::memcpy(bytes + kEnumerationCountOffset, &g_script.count, sizeof g_script.count);
  g_script.filled.assign(bytes, bytes + kEnumerationBufferSize);
  return g_script.answer;
}

int32_t read_int32(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Mostly values close to the ones that matter, sometimes anything at all.
std::string ini_value(FuzzedDataProvider& input) {
  static const char* const kWords[] = {"yes",  "YES", "Yes please", "y",     "true", "TRUE",
                                       "True", "no",  "false",      "FALSE", "0",    ""};
  switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return kWords[input.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    case 1:
      return std::string(input.ConsumeIntegralInRange<size_t>(82, 400),
                         input.ConsumeBool() ? 'y' : 'Y') +
             "es";
    default:
      return input.ConsumeRandomLengthString(200);
  }
}

int32_t board_number(FuzzedDataProvider& input) {
  if (input.ConsumeBool()) return input.ConsumeIntegralInRange<int32_t>(-2, 11);
  return input.ConsumeIntegral<int32_t>();
}

// The value as the module sees it: cut to its buffer, up to its first NUL, lower-cased
// ASCII, and whether it begins with prefix.
bool begins_with(const std::string& value, const char* prefix) {
  std::string seen = value.substr(0, kIniValueChars);
  seen = seen.substr(0, seen.find('\0'));
  for (char& c : seen) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return seen.compare(0, std::strlen(prefix), prefix) == 0;
}

bool text_within(const char* buffer, size_t size) {
  return std::memchr(buffer, '\0', size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider input(data, size);
  FakePlatform fake;
  g_script = EnumerationScript{};

  // The base directory: missing, ordinary, or long enough that the INI path cannot be formed.
  if (input.ConsumeBool()) {
    std::string base = input.ConsumeBool()
                           ? "C:\\Quorra Suite"
                           : std::string(input.ConsumeIntegralInRange<size_t>(200, 300), 'd');
    fake.registry.put_string(kRoot, "BaseDir", base);
  }
  FakePlatform probe;
  probe.registry = fake.registry;
  char long_path[brisel::kPathTextSize];
  const bool path_formed =
      brisel::path_under_base_directory(*probe.context, "\\plinth\\plinth.ini", long_path);

  // Its short form, which may not fit; the INI file under the path the module reads, or
  // under the other one, or nowhere.
  std::string read_path = path_formed ? long_path : "";
  if (path_formed && input.ConsumeBool()) {
    std::string short_form = input.ConsumeBool()
                                 ? std::string("C:\\QUORRA~1\\plinth\\plinth.ini")
                                 : std::string(input.ConsumeIntegralInRange<size_t>(1, 900), 's');
    fake.profile.short_forms[long_path] = short_form;
    if (short_form.size() < brisel::kPathTextSize) read_path = short_form;
  }
  std::string ini_path;
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      ini_path = read_path;
      break;
    case 1:
      ini_path = path_formed ? long_path : "elsewhere";
      break;
    default:
      break;
  }
  const bool ini_read = path_formed && !ini_path.empty() && ini_path == read_path;

  std::string values[brisel::kBoardCount + 1];
  bool has_value[brisel::kBoardCount + 1] = {};
  for (int key = 0; key <= brisel::kBoardCount; ++key) {
    if (!input.ConsumeBool()) continue;
    has_value[key] = true;
    values[key] = ini_value(input);
    std::string name = key < brisel::kBoardCount ? "GPIB" + std::to_string(key) : "AutoDetectCards";
    if (!ini_path.empty()) fake.profile.put(ini_path, kSection, name, values[key]);
  }

  // The enumeration library: present, without its export, only where the module never
  // looks, or missing; the buffer allocation may fail.
  const int library_kind = input.ConsumeIntegralInRange(0, 3);
  if (library_kind != 3) {
    brisel::fakes::FakeLibrary library;
    if (library_kind != 1) {
      library.symbols["EnumerateGpibInterfaces"] =
          reinterpret_cast<void*>(&fuzz_enumerate_gpib_interfaces);
    }
    fake.libraries.libraries[library_kind == 2 ? brisel::fakes::kCurrentDirectoryEnumerationPath
                                               : brisel::fakes::kInstalledEnumerationPath] =
        library;
  }
  fake.memory.fail = input.ConsumeIntegralInRange(0, 7) == 0;
  g_script.fill = input.ConsumeIntegral<uint8_t>();
  const size_t record_count = input.ConsumeIntegralInRange<size_t>(0, 12);
  for (size_t k = 0; k < record_count; ++k) {
    int slot = input.ConsumeIntegralInRange(0, kEnumerationRecordCount - 1);
    g_script.records.emplace_back(slot, board_number(input));
  }
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      g_script.count = static_cast<int32_t>(record_count);
      break;
    case 1:
      g_script.count = input.ConsumeIntegralInRange<int32_t>(-5, 150);
      break;
    default:
      g_script.count = input.ConsumeIntegral<int32_t>();
      break;
  }
  g_script.answer = input.ConsumeBool() ? 1 : input.ConsumeIntegral<int>();

  // The version value: missing, unreadable, or arbitrary bytes of any stored type.
  bool version_stored = false;
  std::vector<uint8_t> version;
  if (input.ConsumeBool()) {
    fake.registry.add_key(kNiKey);
    if (input.ConsumeIntegralInRange(0, 7) == 0) fake.registry.failing_opens.insert(kNiKey);
    if (input.ConsumeBool()) {
      version_stored = true;
      version = input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange<size_t>(0, 40));
      fake.registry.put_raw(kNiKey, "CurrentVersion", input.ConsumeIntegralInRange(0, 11), version);
      if (input.ConsumeIntegralInRange(0, 7) == 0) {
        fake.registry.failing_queries.insert("CurrentVersion");
      }
    }
  }

  // Detection, run the way the module runs it: once, through the count.
  brisel::ModuleContext& context = *fake.context;
  const int32_t count = brisel::detected_board_count(context);
  check(brisel::detected_board_count(context) == count);
  check(g_script.calls <= 1);

  // What the inputs give.
  bool expected[brisel::kBoardCount] = {};
  int32_t declared = 0;
  for (int board = 0; board < brisel::kBoardCount; ++board) {
    if (ini_read && has_value[board] && begins_with(values[board], "yes")) {
      expected[board] = true;
      ++declared;
    }
  }
  const std::string auto_detect =
      ini_read && has_value[brisel::kBoardCount] ? values[brisel::kBoardCount] : "true";
  const bool enumeration_runs = begins_with(auto_detect, "true") || begins_with(auto_detect, "yes");
  const bool call_made = enumeration_runs && library_kind == 0 && !fake.memory.fail;
  check(g_script.calls == (call_made ? 1 : 0));
  int32_t enumerated = 0;
  std::string expected_version;
  if (call_made) {
    int32_t records = g_script.answer != 0 ? g_script.count : 0;
    if (records > kEnumerationRecordCount) records = kEnumerationRecordCount;
    bool flags[brisel::kBoardCount] = {};
    for (int32_t k = 0; k < records; ++k) {
      int32_t board =
          read_int32(g_script.filled, kEnumerationRecordStride * k + kEnumerationBoardNumberOffset);
      if (board >= 0 && board < brisel::kBoardCount) flags[board] = true;
    }
    for (int board = 0; board < brisel::kBoardCount; ++board) {
      if (!flags[board]) continue;
      expected[board] = true;
      ++enumerated;
    }
    const bool readable = version_stored && fake.registry.failing_opens.empty() &&
                          fake.registry.failing_queries.empty() && version.size() <= 32;
    if (readable) {
      std::string text(version.begin(), version.begin() + std::min<size_t>(version.size(), 19));
      expected_version = text.substr(0, text.find('\0'));
    }
  }

  const brisel::BoardInventory& boards = context.boards;
  check(count == declared + enumerated);
  check(boards.forced_board_count == declared);
  for (int row = 0; row < brisel::kBoardCount; ++row) {
    const brisel::BoardSlot& slot = boards.table.rows[row];
    check(slot.present == (expected[row] ? 1 : 0));
    check(slot.boardNumber == (expected[row] ? row : 0));
    check(slot.configured == 0);
  }
  check(text_within(boards.ni_version_text, brisel::kNiVersionTextSize));
  check(expected_version == boards.ni_version_text);
  check(brisel::ni_version_ok(context) ==
        ((declared != 0 || std::strcmp(boards.ni_version_text, "1.5") >= 0) ? 1 : 0));

  check(fake.libraries.loaded_count() == 0);
  check(fake.memory.live_blocks == 0);
  check(fake.registry.open_keys() == 0);
  check(probe.registry.open_keys() == 0);
  // Never the library where only the current directory has it.
  for (const std::string& path : fake.libraries.loaded_paths) {
    check(path != brisel::fakes::kCurrentDirectoryEnumerationPath);
  }

  // Some boards get entries; the table's answers follow the marks.
  int32_t unconfigured = 0;
  for (int row = 0; row < brisel::kBoardCount; ++row) {
    brisel::BoardSlot& slot = context.boards.table.rows[row];
    if (input.ConsumeBool()) slot.configured = 1;
    if (slot.present != 0 && slot.configured == 0) ++unconfigured;
  }
  check(brisel::unconfigured_board_count(context) == unconfigured);
  char name[brisel::kBoardNameBufferSize];
  brisel::single_unconfigured_board_name(context, name, sizeof name);
  check(text_within(name, sizeof name));
  check((name[0] != '\0') == (unconfigured == 1));
  static int32_t s_calls;
  s_calls = 0;
  check(brisel::enumerate_unconfigured_boards(
            context,
            [](brisel::ModuleContext&, const char* n, void* user) {
              if (std::strncmp(n, "GPIB", 4) != 0 || n[4] < '0' || n[4] > '9' || n[5] != '\0' ||
                  user != &s_calls) {
                __builtin_trap();
              }
              ++s_calls;
              return 1;
            },
            &s_calls) == unconfigured);
  check(s_calls == unconfigured);
  for (int32_t number : {board_number(input), board_number(input)}) {
    int row = -1;
    const bool found = brisel::find_board_row(context, number, &row) != 0;
    check(found == (number >= 0 && number < brisel::kBoardCount && expected[number]));
    if (found) check(row == number);
  }

  // The messages: the list names the present boards, the version message the version read.
  brisel::show_no_boards_message(context);
  brisel::show_boards_configured_message(context);
  brisel::show_ni_version_message(context);
  check(fake.user.boxes.size() == 3);
  const std::string& configured_text = fake.user.boxes[1].text;
  for (int row = 0; row < brisel::kBoardCount; ++row) {
    std::string line = "\t- GPIB" + std::to_string(row) + "\n";
    check((configured_text.find(line) != std::string::npos) == expected[row]);
  }
  const std::string& version_text = fake.user.boxes[2].text;
  check(version_text.find(std::string("version ") + boards.ni_version_text + " of") !=
        std::string::npos);
  return 0;
}
