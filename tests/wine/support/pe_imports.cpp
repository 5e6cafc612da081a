/*
 * Loads a whole PE32 file into memory and follows its offsets from the headers to the section
 * table and on to the import descriptors and their lookup entries. The section table has to be
 * collected before addresses can be translated, since imports are stored as relative virtual
 * addresses while the buffer is indexed by file offset. Any failed step returns a result holding
 * only an error. A separate parser turns a written list into the same map of upper-case library
 * names to function sets, so the two can be compared directly.
 */
#include "pe_imports.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace brisel_wine {
namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 0x7F may have.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

class Image {
 public:
  explicit Image(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}

  bool u16(std::size_t at, uint32_t& value) const { return read(at, 2, value); }
  bool u32(std::size_t at, uint32_t& value) const { return read(at, 4, value); }

  // A NUL-terminated text at a file offset.
  bool text(std::size_t at, std::string& value) const {
    // Text that runs to the end of the file without a NUL yields false, and value then holds the
    // bytes gathered so far.
    value.clear();
    for (std::size_t i = at; i < bytes_.size(); ++i) {
      if (bytes_[i] == 0) return true;
      value += static_cast<char>(bytes_[i]);
    }
    return false;
  }

  struct Section {
    uint32_t virtual_address, virtual_size, raw_offset, raw_size;
  };
  std::vector<Section> sections;

  // The file offset of a relative virtual address; false outside every section.
  bool offset_of(uint32_t rva, std::size_t& offset) const {
    for (const Section& section : sections) {
      // Takes the larger size, because raw data is padded to the file alignment while the virtual
      // size can be larger than what is stored.
      uint32_t extent =
          section.virtual_size > section.raw_size ? section.virtual_size : section.raw_size;
      // The lower bound is tested first so that the unsigned subtraction cannot wrap. With a
      // section at 0x2000 stored at 0x600, address 0x2010 becomes offset 0x610.
      if (rva >= section.virtual_address && rva - section.virtual_address < extent) {
        offset = section.raw_offset + (rva - section.virtual_address);
        return offset < bytes_.size();
      }
    }
    return false;
  }

 private:
  bool read(std::size_t at, std::size_t width, uint32_t& value) const {
    if (at + width > bytes_.size()) return false;
    value = 0;
    // The lowest byte comes first, so the bytes 4C 01 read as 0x014C.
    for (std::size_t i = 0; i < width; ++i) value |= uint32_t{bytes_[at + i]} << (8 * i);
    return true;
  }
  std::vector<unsigned char> bytes_;
};

// Starts from an empty result, so functions gathered before an error are not handed out.
PeImports failure(const std::string& why) {
  PeImports result;
  result.error = why;
  return result;
}

}  // namespace

PeImports read_pe_imports(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return failure("cannot open " + path);
  Image image(std::vector<unsigned char>(std::istreambuf_iterator<char>(file), {}));

  uint32_t pe = 0, signature = 0, machine = 0, section_count = 0, optional_size = 0;
  uint32_t magic = 0, directory_count = 0;
  if (!image.u32(0x3C, pe) || !image.u32(pe, signature) || signature != 0x00004550) {
    return failure("no PE signature");
  }
  // The 4-byte signature precedes the 20-byte COFF header, which puts the optional header at pe +
  // 24.
  const std::size_t coff = pe + 4;
  const std::size_t optional = coff + 20;
  if (!image.u16(coff, machine) || machine != 0x014C) return failure("not an i386 image");
  if (!image.u16(coff + 2, section_count) || !image.u16(coff + 16, optional_size) ||
      !image.u16(optional, magic) || magic != 0x010B) {
    return failure("not a PE32 image");
  }
  if (!image.u32(optional + 92, directory_count)) return failure("no data directories");
  for (uint32_t i = 0; i < section_count; ++i) {
    // Section headers are 40 bytes each and start where the optional header ends, by the size the
    // file itself gives.
    std::size_t header = optional + optional_size + 40 * i;
    Image::Section section{};
    if (!image.u32(header + 8, section.virtual_size) ||
        !image.u32(header + 12, section.virtual_address) ||
        !image.u32(header + 16, section.raw_size) || !image.u32(header + 20, section.raw_offset)) {
      return failure("section table cut short");
    }
    image.sections.push_back(section);
  }

  PeImports result;
  uint32_t delay_rva = 0, delay_size = 0;
  // Directory entries are 8 bytes each from offset 96, so entry 13 lies at 200. An image without
  // that entry simply has no delay imports.
  if (directory_count > 13 && image.u32(optional + 96 + 13 * 8, delay_rva) &&
      image.u32(optional + 96 + 13 * 8 + 4, delay_size)) {
    result.has_delay_imports = delay_rva != 0 && delay_size != 0;
  }
  uint32_t import_rva = 0;
  if (directory_count < 2 || !image.u32(optional + 96 + 8, import_rva)) {
    return failure("no import directory entry");
  }
  // A zero address means an image that imports nothing, which is a success with an empty map.
  if (import_rva == 0) {
    result.ok = true;
    return result;
  }
  std::size_t descriptor = 0;
  if (!image.offset_of(import_rva, descriptor)) return failure("import directory outside");
  for (;; descriptor += 20) {
    uint32_t lookup = 0, name_rva = 0, address_table = 0;
    if (!image.u32(descriptor, lookup) || !image.u32(descriptor + 12, name_rva) ||
        !image.u32(descriptor + 16, address_table)) {
      return failure("import descriptors cut short");
    }
    if (lookup == 0 && name_rva == 0 && address_table == 0) break;
    std::size_t at = 0;
    std::string library;
    if (!image.offset_of(name_rva, at) || !image.text(at, library)) {
      return failure("bad library name");
    }
    // A library named by several descriptors gathers all its functions in one set, whatever the
    // case of its name.
    std::set<std::string>& functions = result.functions[upper(library)];
    std::size_t thunk = 0;
    // Without a lookup table the address table serves, as in the file on disk it holds the same
    // kind of entries.
    if (!image.offset_of(lookup != 0 ? lookup : address_table, thunk)) {
      return failure("bad lookup table of " + library);
    }
    for (;; thunk += 4) {
      uint32_t entry = 0;
      if (!image.u32(thunk, entry)) return failure("lookup table cut short");
      if (entry == 0) break;
      // The top bit marks an import by ordinal: 0x8000000A is recorded as "#10".
      if (entry & 0x80000000u) {
        functions.insert("#" + std::to_string(entry & 0xFFFF));
        continue;
      }
      std::string function;
      if (!image.offset_of(entry, at) || !image.text(at + 2, function)) {  // past the hint
        return failure("bad function name in " + library);
      }
      functions.insert(function);
    }
  }
  result.ok = true;
  return result;
}

std::map<std::string, std::set<std::string>> parse_import_list(const std::string& text) {
  std::map<std::string, std::set<std::string>> list;
  std::istringstream lines(text);
  std::string line;
  bool inside = false;
  std::string library;
  while (std::getline(lines, line)) {
    // getline leaves the carriage return of a CRLF line, which would defeat the exact comparison
    // with the opening fence.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside) {
      inside = line == "```imports";
      continue;
    }
    if (line.rfind("```", 0) == 0) break;
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      if (word.back() == ':') {
        library = upper(word.substr(0, word.size() - 1));
        // Enters the library even if no function follows. "kernel32.dll: Sleep" gives KERNEL32.DLL
        // with Sleep, and words before the first library are dropped.
        list[library];
      } else if (!library.empty()) {
        list[library].insert(word);
      }
    }
  }
  return list;
}

}  // namespace brisel_wine
