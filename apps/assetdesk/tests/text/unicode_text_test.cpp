// Trimming, lower case and register file stems over the white space and letters of
// any script that company names carry.
#include "text/unicode_text.h"

#include <gtest/gtest.h>

#include <string>

namespace assetdesk {
namespace {

struct Case {
  std::string text;
  std::string trimmed;
  std::string stem;
};

TEST(UnicodeText, TrimsAndStemsOverEveryKindOfWhiteSpace) {
  for (const Case& c : {
           Case{"ABC (Pty) Ltd.", "ABC (Pty) Ltd.", "abc_pty_ltd"},
           Case{"  Karoo Vleis \t", "Karoo Vleis", "karoo_vleis"},
           // Next line (U+0085), no-break space, narrow no-break space, ideographic space.
           Case{"\xC2\x85Karoo\xC2\xA0Vleis\xE2\x80\xAF", "Karoo\xC2\xA0Vleis", "karoo_vleis"},
           Case{"\xE3\x80\x80\xC3\x89" "COLE Bros\xE2\x80\xA8", "\xC3\x89" "COLE Bros", "\xC3\xA9" "cole_bros"},
           // A zero-width space is not white space: it stays, and is no letter of the stem.
           Case{"\xE2\x80\x8BKaroo", "\xE2\x80\x8BKaroo", "karoo"},
           Case{"\xC2\x85 \xC2\xA0", "", "my_register"},
           Case{"", "", "my_register"},
           // A byte that is not UTF-8 becomes U+FFFD and is then no letter.
           Case{"Kar\xFFoo", "Kar\xEF\xBF\xBDoo", "karoo"},
       }) {
    EXPECT_EQ(trim_text(c.text), c.trimmed) << c.text;
    EXPECT_EQ(register_file_stem(c.text), c.stem) << c.text;
  }
}

TEST(UnicodeText, LowerCaseOfAnyScript) {
  EXPECT_EQ(lower_text("\xC3\x89" "COLE"), "\xC3\xA9" "cole");
  EXPECT_EQ(lower_text("\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91"), "\xCF\x83\xCE\xBF\xCF\x86\xCE\xB9\xCE\xB1");
}

}  // namespace
}  // namespace assetdesk
