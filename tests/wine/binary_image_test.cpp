// The shipped file itself, read as the PE format lays it out (offsets and bits of the format,
// not of our headers): small, stripped, its debug data in a file beside it that the debug
// link names, no time stamp, and the hardening flags a Windows plug-in is expected to carry.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/wine_fixture.h"

namespace brisel_wine {
namespace {

constexpr std::size_t kMaxModuleBytes = 128 * 1024;

using Bytes = std::vector<unsigned char>;

Bytes read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t read_u16(const Bytes& bytes, std::size_t at) {
  return at + 2 <= bytes.size() ? bytes[at] | bytes[at + 1] << 8 : 0;
}
uint32_t read_u32(const Bytes& bytes, std::size_t at) {
  return at + 4 <= bytes.size() ? read_u16(bytes, at) | read_u16(bytes, at + 2) << 16 : 0;
}

struct Section {
  std::string name;
  uint32_t raw_size = 0;
  uint32_t raw_offset = 0;
};

struct PeImage {
  bool valid = false;
  uint32_t machine = 0;
  uint32_t time_stamp = 0;
  uint32_t file_characteristics = 0;
  uint32_t optional_magic = 0;
  uint32_t subsystem = 0;
  uint32_t dll_characteristics = 0;
  std::vector<Section> sections;
};

// The COFF file header follows the "PE\0\0" signature at the offset stored at 0x3C; the
// optional header follows it (20 bytes), and the section table (40 bytes a section) follows
// the optional header. A section name "/n" stands for the text at offset n of the string
// table, which lies after the symbol table (18 bytes a symbol).
PeImage parse_pe(const Bytes& bytes) {
  PeImage image;
  if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return image;
  const uint32_t pe = read_u32(bytes, 0x3C);
  if (read_u32(bytes, pe) != 0x00004550) return image;  // "PE\0\0"
  const std::size_t coff = pe + 4;
  image.machine = read_u16(bytes, coff + 0);
  const uint32_t section_count = read_u16(bytes, coff + 2);
  image.time_stamp = read_u32(bytes, coff + 4);
  const uint32_t symbol_table = read_u32(bytes, coff + 8);
  const uint32_t symbol_count = read_u32(bytes, coff + 12);
  const uint32_t optional_size = read_u16(bytes, coff + 16);
  image.file_characteristics = read_u16(bytes, coff + 18);
  const std::size_t optional = coff + 20;
  image.optional_magic = read_u16(bytes, optional + 0);
  image.subsystem = read_u16(bytes, optional + 68);
  image.dll_characteristics = read_u16(bytes, optional + 70);
  const std::size_t string_table = symbol_table + symbol_count * 18;
  for (uint32_t i = 0; i < section_count; ++i) {
    const std::size_t header = optional + optional_size + i * 40;
    if (header + 40 > bytes.size()) return image;
    Section section;
    const char* raw_name = reinterpret_cast<const char*>(&bytes[header]);
    section.name.assign(raw_name, strnlen(raw_name, 8));
    if (!section.name.empty() && section.name[0] == '/' && symbol_table != 0) {
      const std::size_t at = string_table + std::stoul(section.name.substr(1));
      if (at >= bytes.size()) return image;
      const char* long_name = reinterpret_cast<const char*>(&bytes[at]);
      section.name.assign(long_name, strnlen(long_name, bytes.size() - at));
    }
    section.raw_size = read_u32(bytes, header + 16);
    section.raw_offset = read_u32(bytes, header + 20);
    image.sections.push_back(section);
  }
  image.valid = true;
  return image;
}

std::optional<Section> find_section(const PeImage& image, const std::string& name) {
  for (const Section& section : image.sections) {
    if (section.name == name) return section;
  }
  return std::nullopt;
}

// The CRC-32 that a debug link records (the reflected 0xEDB88320 polynomial).
uint32_t crc32_of(const Bytes& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

class BinaryImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = read_file(beside_program("brisel32.dll"));
    image_ = parse_pe(module_);
    ASSERT_TRUE(image_.valid) << "brisel32.dll is not a PE file";
  }
  Bytes module_;
  PeImage image_;
};

TEST_F(BinaryImageTest, IsA32BitDllWithoutTimeStamp) {
  EXPECT_EQ(image_.machine, 0x014Cu);                    // i386
  EXPECT_EQ(image_.optional_magic, 0x010Bu);             // PE32
  EXPECT_NE(image_.file_characteristics & 0x2000u, 0u);  // IMAGE_FILE_DLL
  EXPECT_EQ(image_.time_stamp, 0u);
}

TEST_F(BinaryImageTest, CarriesTheHardeningFlagsAndTheGuiSubsystem) {
  EXPECT_EQ(image_.subsystem, 2u);  // IMAGE_SUBSYSTEM_WINDOWS_GUI
  EXPECT_NE(image_.dll_characteristics & 0x0040u, 0u) << "DYNAMIC_BASE";
  EXPECT_NE(image_.dll_characteristics & 0x0100u, 0u) << "NX_COMPAT";
  EXPECT_NE(image_.dll_characteristics & 0x0400u, 0u) << "NO_SEH";
}

TEST_F(BinaryImageTest, IsSmallAndStrippedWithItsDebugDataBesideIt) {
  EXPECT_LE(module_.size(), kMaxModuleBytes);
  for (const Section& section : image_.sections) {
    EXPECT_NE(section.name.rfind(".debug", 0), 0u) << section.name << " left in the file";
  }
  const std::optional<Section> link = find_section(image_, ".gnu_debuglink");
  ASSERT_TRUE(link.has_value()) << "no debug link";
  ASSERT_LE(link->raw_offset + link->raw_size, module_.size());
  // The link: the debug file's name, NUL, padding to a multiple of 4, its CRC-32.
  const char* name = reinterpret_cast<const char*>(&module_[link->raw_offset]);
  const std::string debug_name(name, strnlen(name, link->raw_size));
  EXPECT_EQ(debug_name, "brisel32.dll.debug");
  const std::size_t crc_at = link->raw_offset + ((debug_name.size() + 1 + 3) & ~std::size_t{3});

  const Bytes debug_file = read_file(beside_program(debug_name));
  ASSERT_FALSE(debug_file.empty()) << "no " << debug_name << " beside the module";
  EXPECT_EQ(read_u32(module_, crc_at), crc32_of(debug_file));
  const PeImage debug_image = parse_pe(debug_file);
  ASSERT_TRUE(debug_image.valid);
  EXPECT_TRUE(find_section(debug_image, ".debug_info").has_value());
  EXPECT_TRUE(find_section(debug_image, ".debug_line").has_value());
}

// The version information carries the project's version (BRISEL_PROJECT_VERSION, "x.y.z").
TEST_F(BinaryImageTest, VersionInformationIsTheProjectVersion) {
  const std::string path = beside_program("brisel32.dll");
  DWORD unused = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &unused);
  ASSERT_GT(size, 0u);
  std::vector<char> data(size);
  ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size));
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%u.%u.%u", unsigned{HIWORD(fixed->dwFileVersionMS)},
                unsigned{LOWORD(fixed->dwFileVersionMS)}, unsigned{HIWORD(fixed->dwFileVersionLS)});
  EXPECT_EQ(std::string(numbers), BRISEL_PROJECT_VERSION);
  EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0u);

  char* text = nullptr;
  UINT text_size = 0;
  ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\FileVersion",
                             reinterpret_cast<void**>(&text), &text_size));
  EXPECT_EQ(std::string(text), std::string(BRISEL_PROJECT_VERSION) + ".0");
}

}  // namespace
}  // namespace brisel_wine
