// Paths holding a control character never reach the file system: the shared reads
// and writes refuse them, so "project.json\0.evil" is never "project.json".
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/folder_write.h"
#include "native/path_check.h"
#include "native/save_targets.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolvar {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

TEST(PathCheck, ControlCharactersAndOnlyThem) {
  struct Case {
    std::string text;
    bool control;
  };
  // The last four texts guard against judging single bytes: the dash is E2 80 94, whose second and
  // third bytes would be control codes on their own, and C2 A0 comes directly after C2 9F, the
  // last of the C1 controls. The check therefore has to work on whole UTF-8 characters.
  for (const Case& c : std::vector<Case>{
           {std::string("a\0b", 3), true},
           {"a\tb", true},
           {"a\nb", true},
           {"\x1b", true},
           {"\x7f", true},
           {"\xC2\x80", true},
           {"\xC2\x9F", true},
           {"/home/user/Client files/Acme (Pty) Ltd.json", false},
           {"caf\xC3\xA9 \xE2\x80\x94 \xE6\x97\xA5\xE6\x9C\xAC", false},
           {"\xC2\xA0no-break space", false},
           {"\xC2\xA9", false},
           {"", false},
       }) {
    EXPECT_EQ(holds_control_character(c.text), c.control) << c.text;
    EXPECT_EQ(check_path_text(c.text).ok(), !c.control) << c.text;
  }
}

TEST(PathCheck, SharedReadsAndWritesRefuseThemAndTouchNothing) {
  tolvar::testing::TempDir dir("tolvar-path-check");
  const fs::path good = dir.path() / "project.json";
  write_file(good, "kept");
  // The explicit length 6 covers the NUL and ".evil"; without it the literal would end at the NUL
  // and this path would equal the good one.
  const fs::path evil = fs::path(good.string() + std::string("\0.evil", 6));
  const std::string refused(kControlCharacterInPath);
  EXPECT_EQ(write_bytes_atomically(evil, "over").error(), refused);
  EXPECT_EQ(write_json_atomically(evil, Json::object()).error(), refused);
  EXPECT_EQ(write_file_creating_dirs(evil, "over").error(), refused);
  EXPECT_EQ(write_file_within(evil, "over", {dir.path()}, {}).error(), refused);
  // Remembering the path as a dialog choice, inside the allowed folder as well, leaves its text as
  // the reason for refusal.
  DialogChoices choices;
  choices.remember(evil);
  EXPECT_EQ(write_file_to_save_target(evil, "over", dir.path(), choices, {}).error(), refused);
  EXPECT_EQ(read_file_if_present(evil).error(), refused);
  EXPECT_FALSE(open_folder_chain(dir.path(), {std::string("a\nb")}, true).ok());
  EXPECT_FALSE(fs::exists(dir.path() / "a\nb"));
  EXPECT_EQ(read_file(good), "kept");
  // One entry means that no temporary file and no file under a shortened or altered name was left
  // beside project.json.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tolvar
