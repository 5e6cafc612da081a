// Replaces functions of the system's own libraries inside a child process, to make it
// behave as an older Windows does or to watch what the module calls. Each replacement is
// process-wide (a jump written over the function's first bytes) and stays until the end.
#pragma once

namespace brisel_wine {

// LoadLibraryExA refuses the LOAD_LIBRARY_SEARCH_* flags with ERROR_INVALID_PARAMETER, as
// Windows 7 without its loader update (KB2533623) does; other loads go on as before.
bool refuse_confined_library_search();

// Every FreeLibrary writes "freed", TAB, the library's file name, to standard output, and
// then frees it as before.
bool report_library_frees();

// While it lives, SystemParametersInfoA's SPI_GETHIGHCONTRAST reports a high-contrast scheme
// as switched on (HCF_HIGHCONTRASTON), as Windows does when the user turned one on; Wine
// cannot switch one on. Every other question is answered as before. Unlike the replacements
// above it is taken out again when it ends, so that it can serve inside a test process.
class ReportedHighContrast {
 public:
  ReportedHighContrast();
  ~ReportedHighContrast();
  ReportedHighContrast(const ReportedHighContrast&) = delete;
  ReportedHighContrast& operator=(const ReportedHighContrast&) = delete;

  // The replacement is in place: the question is answered "on" now.
  bool ok() const;

 private:
  bool applied_ = false;  // this one put it in (one at a time)
};

}  // namespace brisel_wine
