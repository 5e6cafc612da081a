// The module's imports stay within what Windows 7 SP1 offers without updates: the README's
// list, read from the README itself, is exactly the module's import table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/pe_imports.h"
#include "support/test_paths.h"

namespace brisel_wine {
namespace {

std::string read_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(ImportsTest, TheListReadsFromTheReadme) {
  auto list = parse_import_list(
      "text\n```imports\nKERNEL32.dll: LoadLibraryA\n  FreeLibrary\nuser32.dll: MessageBoxA\n"
      "```\nADVAPI32.dll: RegOpenKeyA\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list["KERNEL32.DLL"], (std::set<std::string>{"LoadLibraryA", "FreeLibrary"}));
  EXPECT_EQ(list["USER32.DLL"], (std::set<std::string>{"MessageBoxA"}));
}

TEST(ImportsTest, TheReadmesListIsExactlyTheModulesImports) {
  std::string readme = source_tree_file("README.md");
  ASSERT_FALSE(readme.empty()) << "no source tree above " << program_directory();
  auto documented = parse_import_list(read_text(readme));
  ASSERT_FALSE(documented.empty()) << "no ```imports block in " << readme;

  PeImports imports = read_pe_imports(beside_program("brisel32.dll"));
  ASSERT_TRUE(imports.ok) << imports.error;
  EXPECT_FALSE(imports.has_delay_imports) << "delay-loaded imports escape the list";
  // The parse reached the table: the module cannot load a library without KERNEL32.
  ASSERT_FALSE(imports.functions["KERNEL32.DLL"].empty());

  std::ostringstream missing;
  std::size_t unlisted = 0;
  for (const auto& [library, functions] : imports.functions) {
    auto listed = documented.find(library);
    for (const std::string& function : functions) {
      if (listed != documented.end() && listed->second.count(function) != 0) continue;
      ++unlisted;
      missing << "\n  " << library << ": " << function;
    }
  }
  EXPECT_EQ(unlisted, 0u) << "imported but not in the README's list:" << missing.str();

  // A name the module no longer imports would make the list promise more than it checks.
  std::ostringstream stale;
  std::size_t not_imported = 0;
  for (const auto& [library, functions] : documented) {
    auto imported = imports.functions.find(library);
    for (const std::string& function : functions) {
      if (imported != imports.functions.end() && imported->second.count(function) != 0) continue;
      ++not_imported;
      stale << "\n  " << library << ": " << function;
    }
  }
  EXPECT_EQ(not_imported, 0u) << "in the README's list but not imported:" << stale.str();
}

}  // namespace
}  // namespace brisel_wine
