// A folder of a test's own, used as the suite's base directory: plinth\tarnex32.dll and an
// optional plinth\plinth.ini go in it. Removed with everything in it afterwards.
#pragma once

#include <string>

namespace brisel_wine {

class ScratchFolder {
 public:
  // A fresh folder under the temporary directory; the path stays short, because the module
  // builds paths under it in small buffers.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }
  std::string file(const std::string& relative) const;

  // Copies a file in under the given relative path, making folders on the way.
  bool copy_in(const std::string& source, const std::string& relative);
  bool write_file(const std::string& relative, const std::string& text);
  bool make_folder(const std::string& relative);

  // plinth\tarnex32.dll, by default our own configuration utility library.
  bool install_utility_library(const std::string& source = std::string());
  // plinth\plinth.ini with the given text.
  bool write_plinth_ini(const std::string& text);

 private:
  std::string path_;
  bool ok_ = false;
};

// Removes a folder and everything in it; true when nothing is left.
bool remove_tree(const std::string& path);

}  // namespace brisel_wine
