// Unicode white space and trimming of UTF-8 text.
#include "native/white_space.h"

#include <gtest/gtest.h>

namespace {

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAtBothEndsOnly) {
  struct Case {
    std::string text;
    std::string trimmed;
  };
  for (const Case& c : {
           Case{"", ""},
           Case{"   ", ""},
           Case{" \t\n\r\v\f tax-1 \t", "tax-1"},
           Case{"\xC2\xA0" "Acme Farms\xE2\x80\x83", "Acme Farms"},           // no-break space, em space
           Case{"\xE3\x80\x80" "a b\xE2\x80\xA8", "a b"},                       // ideographic space, line separator
           Case{"\xE2\x80\x8B" "a", "\xE2\x80\x8B" "a"},                       // zero width space is not white space
           Case{" \xFF a \xFE ", "\xFF a \xFE"},                               // bytes that are not UTF-8 stay
           Case{"\xC2\x85", ""},                                               // next line
       }) {
    EXPECT_EQ(tolvar::trim_unicode_white_space(c.text), c.trimmed) << c.text;
  }
  EXPECT_TRUE(tolvar::is_unicode_white_space(U'\u1680'));
  EXPECT_FALSE(tolvar::is_unicode_white_space(U'\u180E'));
  EXPECT_FALSE(tolvar::is_unicode_white_space(U'x'));
}

}  // namespace
