// Text and timestamp helpers of the lease records.

#include "records/text.h"

#include "records/timestamp.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

// An empty text counts as blank, and so does one made up wholly of Unicode white space; a single
// other character, even a malformed byte, makes it non-blank. The bytes E3 80 are the start of
// U+3000 (E3 80 80), so a space cut short must not pass for a space.
TEST(Text, BlankByUnicodeWhiteSpace) {
  struct Case {
    const char* text;
    bool blank;
  };
  const Case cases[] = {
      {"", true},
      {" ", true},
      {"\t\n\v\f\r ", true},
      {"\u00A0", true},               // no-break space
      {"\u3000\u2003 \u205F", true},  // ideographic, em and medium mathematical spaces
      {"\u2028\u2029\u0085\u1680\u202F", true},
      {"\u200B", false},  // zero width space is not white space
      {"\uFEFF", false},  // neither is the byte-order mark
      {" a ", false},
      {"\u00A0x\u00A0", false},
      {"\xFF", false},  // a malformed byte counts as a character
      {"\xE3\x80", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_blank(c.text), c.blank) << c.text;
}

// Trimming works at both ends by whole characters and leaves inner spaces alone, so "Lease 1"
// keeps its gap.
TEST(Text, Trim) {
  EXPECT_EQ(trim_white_space("\u3000 Lease 1 \u00A0\n"), "Lease 1");
  EXPECT_EQ(trim_white_space("\u2003"), "");
  // The cut-off start of U+3000 stays, while the complete three bytes below are removed.
  EXPECT_EQ(trim_white_space("x\xE3\x80"), "x\xE3\x80");
  EXPECT_EQ(trim_white_space("\xE3\x80\x80x\xE3\x80\x80"), "x");
}

TEST(Text, CharactersNotBytes) {
  // Five letters, a space, a dash, a space and three letters make 11 characters, though they take
  // 15 bytes in UTF-8.
  EXPECT_EQ(char_count("Lease — één"), 11u);
  EXPECT_EQ(char_count("\xFF\xFE"), 2u);
  // Seven characters take nine bytes here; a cut after seven bytes would split the three-byte
  // dash.
  EXPECT_EQ(truncate_chars("Lease — één", 7), "Lease —");
  EXPECT_EQ(truncate_chars("Lease — één", 100), "Lease — één");
  EXPECT_EQ(truncate_chars("😀😀😀", 2), "😀😀");
  EXPECT_EQ(truncate_chars("abc", 0), "");
  const std::string long_text(400, 'x');
  EXPECT_EQ(truncate_chars(long_text, 300).size(), 300u);
}

// The cast is needed because the sum is in nanoseconds and the clock's own tick may be coarser.
std::chrono::system_clock::time_point at(std::chrono::sys_days day, std::chrono::nanoseconds since_midnight) {
  return std::chrono::time_point_cast<std::chrono::system_clock::duration>(day + since_midnight);
}

TEST(Timestamp, Rfc3339WithZeroOffsetAndFewestFractionDigits) {
  using namespace std::chrono;
  const sys_days day = year{2026} / August / 3;
  const nanoseconds t = hours{9} + minutes{15} + seconds{42};
  EXPECT_EQ(format_rfc3339(at(day, t)), "2026-08-03T09:15:42+00:00");
  // The fraction grows in groups of three digits, so 120 ms gives .120 and not .12.
  EXPECT_EQ(format_rfc3339(at(day, t + milliseconds{120})), "2026-08-03T09:15:42.120+00:00");
  EXPECT_EQ(format_rfc3339(at(day, t + microseconds{5})), "2026-08-03T09:15:42.000005+00:00");
  EXPECT_EQ(format_rfc3339(at(day, t + nanoseconds{7})), "2026-08-03T09:15:42.000000007+00:00");
  EXPECT_EQ(format_rfc3339(at(year{1970} / January / 1, nanoseconds{0})), "1970-01-01T00:00:00+00:00");
  // This lies half a second before the epoch. Rounding the negative count towards zero would give
  // second 00 of 1970, so the second must be rounded down.
  EXPECT_EQ(format_rfc3339(at(year{1969} / December / 31, hours{23} + minutes{59} + seconds{59} + milliseconds{500})),
            "1969-12-31T23:59:59.500+00:00");
  EXPECT_EQ(format_rfc3339(at(year{2024} / February / 29, hours{23} + minutes{59} + seconds{59})),
            "2024-02-29T23:59:59+00:00");
}

TEST(Timestamp, WholeSecondsWithZ) {
  using namespace std::chrono;
  const sys_days day = year{2026} / August / 3;
  // The 999 ms are dropped, not rounded up to 43.
  EXPECT_EQ(format_rfc3339_seconds(at(day, hours{9} + minutes{15} + seconds{42} + milliseconds{999})),
            "2026-08-03T09:15:42Z");
}

TEST(Timestamp, NowIsTheClocksTime) {
  using namespace std::chrono;
  const tolvar::FixedClock clock(at(year{2026} / August / 3, hours{9} + minutes{15} + seconds{42} + milliseconds{120}));
  EXPECT_EQ(now_rfc3339(clock), "2026-08-03T09:15:42.120+00:00");
}

}  // namespace
}  // namespace leasedesk
