#include "child_process.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "test_paths.h"

namespace brisel_wine {
namespace {

std::string quote_argument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The caller's environment with the given variables added or replaced, as a block.
std::string environment_block(const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> variables;  // by upper-case name: names ignore case
  std::map<std::string, std::string> spelling;
  if (char* block = GetEnvironmentStringsA()) {
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
      const char* equals = std::strchr(entry + 1, '=');  // "=C:" entries start with '='
      if (equals == nullptr) continue;
      std::string name(entry, equals);
      variables[upper(name)] = equals + 1;
      spelling[upper(name)] = name;
    }
    FreeEnvironmentStringsA(block);
  }
  // The changes come last so that they win. A change named PATH replaces an inherited Path in both
  // maps and leaves one entry, spelled PATH.
  for (const auto& [name, value] : changes) {
    variables[upper(name)] = value;
    spelling[upper(name)] = name;
  }
  std::string result;
  // The map yields the names in upper-case order, the sorted order Windows asks for in an
  // environment block. An extra null after the last entry ends the block.
  for (const auto& [key, value] : variables) {
    result += spelling[key] + "=" + value;
    result += '\0';
  }
  result += '\0';
  return result;
}

// Up to 20 ms; true once the process has ended.
bool wait_for_child(HANDLE process, bool answer_messages) {
  if (!answer_messages) return WaitForSingleObject(process, 20) == WAIT_OBJECT_0;
  if (MsgWaitForMultipleObjects(1, &process, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) {
    return true;
  }
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
}

std::wstring wide_text(const std::string& text, UINT code_page) {
  if (text.empty()) return L"";
  int size = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  std::wstring wide(size > 0 ? size : 1, L'\0');
  if (size > 0) MultiByteToWideChar(code_page, 0, text.c_str(), -1, &wide[0], size);
  wide.resize(wide.size() - 1);  // the NUL
  return wide;
}

}  // namespace

std::string command_line_for(const std::string& program,
                             const std::vector<std::string>& arguments) {
  std::string command_line = quote_argument(program);
  for (const std::string& argument : arguments) command_line += " " + quote_argument(argument);
  return command_line;
}

ChildRun run_child(const std::string& program, const std::vector<std::string>& arguments,
                   const ChildOptions& options) {
  ChildRun run;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return run;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  HANDLE error_read_end = nullptr;
  HANDLE error_write_end = nullptr;
  if (options.separate_error) {
    if (!CreatePipe(&error_read_end, &error_write_end, &inherit, 0)) {
      CloseHandle(read_end);
      CloseHandle(write_end);
      return run;
    }
    SetHandleInformation(error_read_end, HANDLE_FLAG_INHERIT, 0);
  }

  std::string command_line = command_line_for(program, arguments);
  std::string environment = environment_block(options.environment);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = options.separate_error ? error_write_end : write_end;
  PROCESS_INFORMATION process = {};
  UINT code_page = options.utf8_command_line ? CP_UTF8 : CP_ACP;
  std::wstring wide_program = wide_text(program, code_page);
  std::wstring wide_command_line = wide_text(command_line, code_page);
  std::wstring wide_directory = wide_text(options.working_directory, CP_ACP);
  run.started =
      CreateProcessW(wide_program.c_str(), &wide_command_line[0], nullptr, nullptr, TRUE, 0,
                     &environment[0], wide_directory.empty() ? nullptr : wide_directory.c_str(),
                     &startup, &process) != 0;
  CloseHandle(write_end);
  if (error_write_end != nullptr) CloseHandle(error_write_end);
  if (!run.started) {
    CloseHandle(read_end);
    if (error_read_end != nullptr) CloseHandle(error_read_end);
    return run;
  }

  // Reads what a pipe holds now into output, or with separate streams into text; false
  // once it is closed.
  const bool separate = error_read_end != nullptr;
  char buffer[4096];
  auto drain = [&](HANDLE pipe, std::string* text) {
    DWORD available = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
      if (available == 0) return true;
      DWORD got = 0;
      if (!ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) || got == 0) return false;
      (separate ? *text : run.output).append(buffer, got);
    }
    return false;
  };
  // Read until the child and everything that inherited the pipes have closed them.
  DWORD started_at = GetTickCount();
  bool output_open = true;
  bool error_open = error_read_end != nullptr;
  while (output_open || error_open) {
    if (output_open) output_open = drain(read_end, &run.standard_output);
    if (error_open) error_open = drain(error_read_end, &run.error);
    if (GetTickCount() - started_at > options.timeout_ms) {
      run.timed_out = true;
      TerminateProcess(process.hProcess, 255);
      break;
    }
    if (wait_for_child(process.hProcess, options.answer_messages)) {
      if (output_open) drain(read_end, &run.standard_output);
      if (error_open) drain(error_read_end, &run.error);
      break;
    }
  }
  WaitForSingleObject(process.hProcess, 5000);
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(read_end);
  if (error_read_end != nullptr) CloseHandle(error_read_end);
  // Whole lines, never one stream's text inside the other's.
  if (separate) run.output = run.standard_output + run.error;
  return run;
}

std::string escape_field(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\n':
        escaped += "\\n";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string unescape_field(const std::string& text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      plain += text[i];
      continue;
    }
    char next = text[++i];
    plain += next == 't' ? '\t' : next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return plain;
}

LoaderReport parse_loader_output(const std::string& output) {
  LoaderReport report;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "loaded") report.said_loaded = true;
    if (line == "refused") report.said_refused = true;
    if (line.rfind("freed\t", 0) == 0) report.freed.push_back(line.substr(6));
    if (line.rfind("box\t", 0) != 0) continue;
    // The caption starts at 4, after "box" and TAB. With the caption Error the second TAB is at 9,
    // so the caption is 5 characters long and the text starts at 10.
    std::size_t second = line.find('\t', 4);
    if (second == std::string::npos) continue;
    report.boxes.emplace_back(unescape_field(line.substr(4, second - 4)),
                              unescape_field(line.substr(second + 1)));
  }
  return report;
}

ChildRun run_loader(const std::string& hkcu_scratch_key, const ChildOptions& options,
                    const std::string& loader_directory,
                    const std::vector<std::string>& loader_options) {
  std::string directory = loader_directory.empty() ? program_directory() : loader_directory;
  std::vector<std::string> arguments = {"--hklm", hkcu_scratch_key};
  arguments.insert(arguments.end(), loader_options.begin(), loader_options.end());
  return run_child(join_path(directory, "wine_loader.exe"), arguments, options);
}

}  // namespace brisel_wine
