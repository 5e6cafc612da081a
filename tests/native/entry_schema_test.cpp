/*
 * Feeds entry_table_sound small hand-built tables: one it must accept, then five it must refuse,
 * each for a different kind of mistake. The two helpers fix the arguments that are the same for
 * every row, which leaves the name, the PARAMS place, the storing rule and the read size to the
 * tables.
 */
#include "entries/entry_schema.h"

#include <gtest/gtest.h>

namespace brisel {
namespace {

// Each text row points at the same field, visaIntfType, whatever its name.
EntryValue text(const char* name, int param, Stored stored = Stored::kAlways,
                int read_size = kReadWhole) {
  return text_value<&InterfaceRecord::visaIntfType>(name, read_size, stored, "",
                                                    ValueWrite::kAlways, param);
}

EntryValue number(const char* name, int param) {
  return number_value(name, ValueKind::kDecimal, &InterfaceRecord::busAddress, 0,
                      Presence::kOptional, ValueWrite::kAlways, param);
}

// The table's own checks refuse each kind of table the reading and the storing could not
// follow.
TEST(EntrySchemaTest, TheTableChecksRefuseAWrongTable) {
  // PARAMS: places 0 to 4, 3 the unused one.
  const EntryValue sound[] = {text("A", 0),
                              text("V1", kNotAParam, Stored::kWithVisa),
                              text("V2", kNotAParam, Stored::kWithVisa),
                              number("B", 1),
                              number("C", 2),
                              number("D", 4)};
  EXPECT_TRUE(entry_table_sound(sound));

  const EntryValue place_twice[] = {text("A", 0), number("B", 1), number("C", 1), number("D", 2)};
  EXPECT_FALSE(entry_table_sound(place_twice));
  // Place 5 lies past the last one, and place 4 is left without a value.
  const EntryValue place_missing[] = {text("A", 0), number("B", 1), number("C", 2), number("D", 5)};
  EXPECT_FALSE(entry_table_sound(place_missing));
  const EntryValue unused_place_taken[] = {text("A", 0), number("B", 1), number("C", 2),
                                           number("D", 3)};
  EXPECT_FALSE(entry_table_sound(unused_place_taken));
  // The places match the sound table; only A, standing between V1 and V2, splits the values stored
  // with VISA.
  const EntryValue visa_values_apart[] = {text("V1", kNotAParam, Stored::kWithVisa),
                                          text("A", 0),
                                          text("V2", kNotAParam, Stored::kWithVisa),
                                          number("B", 1),
                                          number("C", 2),
                                          number("D", 4)};
  EXPECT_FALSE(entry_table_sound(visa_values_apart));
  // The read size is one more than the size of the field text() points at, while the places are
  // those of the sound table.
  const EntryValue cut_read_past_field[] = {
      text("A", 0, Stored::kAlways, static_cast<int>(sizeof InterfaceRecord::visaIntfType) + 1),
      number("B", 1), number("C", 2), number("D", 4)};
  EXPECT_FALSE(entry_table_sound(cut_read_past_field));
}

}  // namespace
}  // namespace brisel
