// Sentence patterns: placeholders filled once, unknown ones kept, inserted values
// never read as placeholders.
#include "native/message_text.h"

#include <gtest/gtest.h>

namespace tolvar {
namespace {

TEST(FillText, ReplacesEachNamedPlaceholderOnce) {
  struct Case {
    std::string pattern;
    std::string expected;
  };
  for (const Case& c : {
           Case{"Cannot read '{path}': {error}", "Cannot read '/d/{error}.json': No such file"},
           Case{"{error}", "No such file"},
           Case{"no placeholders", "no placeholders"},
           Case{"{unknown} stays, {path}", "{unknown} stays, /d/{error}.json"},
           Case{"unclosed {path", "unclosed {path"},
           Case{"{}{error}{", "{}No such file{"},
       }) {
    EXPECT_EQ(fill_text(c.pattern, {{"path", "/d/{error}.json"}, {"error", "No such file"}}), c.expected) << c.pattern;
  }
}

}  // namespace
}  // namespace tolvar
