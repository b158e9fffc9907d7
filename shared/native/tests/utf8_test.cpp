// Lossy UTF-8 for texts the page receives: every ill-formed sequence becomes U+FFFD,
// well-formed text passes unchanged.
#include "native/utf8.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(Utf8, LossyTextReplacesIllFormedSequences) {
  struct Case {
    std::string in;
    std::string out;
  };
  for (const Case& c : {Case{"/home/ana/data", "/home/ana/data"}, Case{"/home/\xC3\xA9", "/home/\xC3\xA9"},
                        Case{"/home/\xFF/x", "/home/\xEF\xBF\xBD/x"}, Case{"/\xC3", "/\xEF\xBF\xBD"},
                        Case{"/\xED\xA0\x80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}) {
    EXPECT_EQ(utf8_lossy(c.in), c.out);
    EXPECT_EQ(is_valid_utf8(c.in), c.in == c.out);
  }
}

TEST(Utf8, PathTextIsTheLossyFormOfThePath) {
  EXPECT_EQ(path_text(std::filesystem::path("/home/\xFF/out.csv")), "/home/\xEF\xBF\xBD/out.csv");
  EXPECT_EQ(path_text(std::filesystem::path("/home/\xC3\xA9/out.csv")), "/home/\xC3\xA9/out.csv");
}

}  // namespace
}  // namespace tolvar
