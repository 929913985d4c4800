#include "files/text_field.hpp"

#include <gtest/gtest.h>

#include <string>

namespace brax {
namespace {

using std::string_literals::operator""s;

struct ToFieldCase {
  std::string text;
  std::size_t width;
  std::string field;
};

TEST(TextToField, TextThenTerminatorThenBlanks) {
  const ToFieldCase cases[] = {
      {"BOB", 16, "BOB\xFF            "},
      {"", 8, "\xFF       "},
      {"ABCDEFGHIJKLMN", 16, "ABCDEFGHIJKLMN\xFF "},  // longest name
      {"ABCDEFG", 8, "ABCDEFG\xFF"},                  // longest password: no blank left
      {" A ", 8, " A \xFF    "},                      // the text's own blanks stay
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToField(c.text, c.width), c.field) << c.text;
    EXPECT_EQ(TextToField(c.text, c.width).size(), c.width);
  }
}

TEST(TextToField, TooLongTextIsCutSoTheTerminatorFits) {
  EXPECT_EQ(TextToField("ABCDEFGHIJ", 8), "ABCDEFG\xFF");
}

struct ToTextCase {
  std::string field;
  std::string text;
};

TEST(FieldToText, ReadsUpToTheFirstTerminator) {
  const ToTextCase cases[] = {
      {"BOB\xFF            ", "BOB"},
      {" A \xFF    ", " A "},  // blanks in front of the terminator belong to the text
      {"\xFF       ", ""},
      {"AB\xFF"
       "CD\xFF   ",
       "AB"},  // the first terminator counts
      {"ABCDEFG\xFF", "ABCDEFG"},
  };
  for (const auto& c : cases) EXPECT_EQ(FieldToText(c.field), c.text) << c.field;
}

TEST(FieldToText, FieldWithoutTerminatorReadsWholeWidthLessTrailingBlanks) {
  const ToTextCase cases[] = {
      {"BOB             ", "BOB"},
      {"  BOB           ", "  BOB"},
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},  // full width, no room for a terminator
      {"                ", ""},
      {"\0\0\0\0\0\0\0\0"s,
       "\0\0\0\0\0\0\0\0"s},  // a never-written slot: zero bytes are not blanks
  };
  for (const auto& c : cases) EXPECT_EQ(FieldToText(c.field), c.text) << c.field;
}

TEST(FieldToText, ReadsBackWhatTextToFieldStored) {
  for (const std::string text : {"X", " LEAD", "TRAIL ", "MID  DLE", "A,B", "ABCDEFGHIJKLMN"})
    EXPECT_EQ(FieldToText(TextToField(text, 16)), text);
}

TEST(UpperCase, OnlyAToZChange) {
  EXPECT_EQ(UpperCase("bob smith"), "BOB SMITH");
  EXPECT_EQ(UpperCase("`az{"), "`AZ{");  // the neighbours of a and z stay
  EXPECT_EQ(UpperCase("x1-\x82y"), "X1-\x82Y");
  EXPECT_EQ(UpperCase("ALREADY"), "ALREADY");
}

}  // namespace
}  // namespace brax
