// How boards and entries are named: the prefixes, the board name of a number and back, and
// the name sizes, which are those of the record's fields. On this floor because the board
// inventory names boards as the dialogs and the entries do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "contract/interface_record_data.h"

namespace brisel {

// A board is "GPIB<n>", in the INI file and on screen; a VISA name is "GPIB<n>", of the VISA
// interface type "GPIB"; a new ZERN name is "gpib<n>".
inline constexpr char kBoardPrefix[] = "GPIB";
inline constexpr char kVisaPrefix[] = "GPIB";
inline constexpr char kVisaInterfaceType[] = "GPIB";
inline constexpr char kNamePrefix[] = "gpib";

// The texts of an entry's names with their NUL, as the record holds them.
inline constexpr int kNameTextSize = static_cast<int>(sizeof InterfaceRecord::name);
inline constexpr int kVisaNameTextSize = static_cast<int>(sizeof InterfaceRecord::visaName);
inline constexpr int kMaxNameLength = kNameTextSize - 1;
// A board name: the prefix, a sign and ten digits, the NUL.
inline constexpr int kBoardNameTextSize = static_cast<int>(sizeof kBoardPrefix) + 11;

// The board name of a number, cut (and always terminated) within size.
void format_board_name(char* name, std::size_t size, int32_t board_number);
// The board number of a board name; 0 when no number follows the prefix, or the prefix is
// missing. Clamped to 32 bits.
int32_t board_number_of(const std::string& board_name);
// The number after the VISA prefix's length of characters of a VISA name, whatever they are,
// as strtol reads it in base 10; 0 when the name is shorter or no digits follow. Clamped to
// 32 bits.
int32_t visa_name_number(const std::string& visa_name);

}  // namespace brisel
