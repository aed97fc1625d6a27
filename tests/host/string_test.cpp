/*
 * Checks how String turns numbers into text, slices, searches, tests prefixes, reads integers and
 * encodes UTF-8.
 */
#include <gtest/gtest.h>

#include "base/vantel_types.h"

TEST(StringText, FloatsUseSeventeenDigitsAndKeepAPoint) {
  EXPECT_EQ(String::FromFloat(2.0f).ToUtf8(), "2.0");
  EXPECT_EQ(String::FromFloat(1.25f).ToUtf8(), "1.25");
  EXPECT_EQ(String::FromFloat(1.8f).ToUtf8(), "1.7999999523162842");
  EXPECT_EQ(String::FromFloat(1e20f).ToUtf8(), "1.0000000200408773e+20");
  EXPECT_EQ(String::FromInt(-42).ToUtf8(), "-42");
}

TEST(StringText, SlicesFindsAndReadsNumbers) {
  const String s("vantel://data/x");
  EXPECT_EQ(s.Slice(14).ToUtf8(), "x");
  // A negative start counts from the end: -1 in this 15-character string is 14.
  EXPECT_EQ(s.Slice(-1).ToUtf8(), "x");
  EXPECT_EQ(s.Slice(3, 99).ToUtf8(), "tel://data/x");
  EXPECT_EQ(s.Find(":/"), 6);
  EXPECT_EQ(s.Find("zz"), -1);
  EXPECT_TRUE(s.StartsWith("vantel:"));
  // Reading stops at the first non-digit, so "12abc" gives 12, and text with no leading digits,
  // like "x", gives 0.
  EXPECT_EQ(String("12abc").ToInt(), 12);
  EXPECT_EQ(String("-7").ToInt(), -7);
  EXPECT_EQ(String("x").ToInt(), 0);
}

TEST(StringText, EncodesUtf8ByThreeRanges) {
  const String s(std::u16string{u'a', 0xE9, 0x20AC});
  EXPECT_EQ(s.ToUtf8(), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(String("a\xC3\xA9\xE2\x82\xAC"), s);
}
