// Where the Wine tests find the module, the companions and the loader program.
#pragma once

#include <string>

namespace brisel_wine {

// The directory of the running program, without a trailing backslash.
std::string program_directory();

// Beside the test program: brisel32.dll, tarnex32.dll, GPIBN32.DLL and wine_loader.exe.
std::string beside_program(const std::string& file_name);

// A directory holding wine_loader.exe and brisel32.dll and nothing else, for runs in which
// the enumeration library must not lie beside the loading program.
std::string bare_loader_directory();

// Stand-ins of the configuration utility library that cannot be bound:
// "refusing" answers 1 from its entry function, "no-entry" lacks it, "not-a-dll" is text;
// "hostless" binds, but offers a host nothing to reach the store by.
std::string broken_utility_library(const std::string& kind);

std::string join_path(const std::string& directory, const std::string& name);

// A file of the source tree, found from the test program upwards (the build trees lie
// inside it); empty when no directory above holds the tree.
std::string source_tree_file(const std::string& relative);

}  // namespace brisel_wine
