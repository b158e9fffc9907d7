// Writing to a caller-named path: the folder policy, and links or other non-regular
// files at the destination refused on real files.
#include "store/save_path.h"

#include "../support/native_test_support.h"

#include <cstdlib>
#include <sys/stat.h>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;

// The refusal texts are written out in full here and compared whole, so rewording a message in the
// store makes these tests fail until both agree.
constexpr const char* kNotAbsolute = "Refused to write: the path must be an absolute path inside your user folder.";
constexpr const char* kParentSegments = "Refused to write: the path may not contain \"..\" segments.";
constexpr const char* kNoParent = "Refused to write: the path has no parent directory.";
constexpr const char* kFolderMissing = "Refused to write: the destination folder does not exist or is not accessible.";
constexpr const char* kOutside = "Refused to write: the destination is outside your user and temporary folders.";
constexpr const char* kNotRegular = "Refused to write: the destination is a link or not a regular file.";

// A user folder, a temporary folder and a folder outside both, all in one private
// temporary folder, with the environment pointing at them.
class SavePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "home2" sits beside "home" and shares its first letters. A policy that compared paths as
    // plain text would take home2/out.csv for a path inside home, and FolderPolicy expects it to
    // be refused.
    for (const fs::path& folder : {home(), temp(), outside(), home() / "reports", fs::path(dir.path() / "home2")}) {
      fs::create_directories(folder);
    }
    for (const char* name : {"USERPROFILE", "HOME", "TMPDIR"}) {
      const char* value = std::getenv(name);
      // The value is copied because the pointer from getenv may not survive the setenv calls
      // below. A variable that was not set is kept as nullopt, apart from one set to an empty
      // string.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("USERPROFILE");
    ::setenv("HOME", home().c_str(), 1);
    ::setenv("TMPDIR", temp().c_str(), 1);
  }
  // The environment belongs to the whole process, so later tests would otherwise inherit folders
  // of this one. A variable that was unset before is unset again, not left empty.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name.c_str(), value->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  fs::path home() const { return dir.path() / "home"; }
  fs::path temp() const { return dir.path() / "tmp"; }
  fs::path outside() const { return dir.path() / "other"; }
  TempDir dir;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(SavePathTest, FolderPolicy) {
  // The two links separate where a path is written from where it leads. link-out lies in home but
  // leads to the outside folder and is refused; link-in lies in tmp but leads to home/reports and
  // is allowed.
  fs::create_directory_symlink(outside(), home() / "link-out");
  fs::create_directory_symlink(home() / "reports", temp() / "link-in");
  struct Case {
    std::string path;
    std::string refusal;  // empty: allowed
  };
  const std::string h = home().string(), t = temp().string(), o = outside().string();
  for (const Case& c : {
           Case{"reports/out.csv", kNotAbsolute},
           Case{h + "/reports/../reports/out.csv", kParentSegments},
           Case{h + "/../home/out.csv", kParentSegments},
           Case{"/", kNoParent},
           Case{h + "/missing/out.csv", kFolderMissing},
           Case{h + "/reports/out.csv", ""},
           Case{h + "/out.csv", ""},
           Case{t + "/out.csv", ""},
           Case{o + "/out.csv", kOutside},
           Case{(dir.path() / "home2" / "out.csv").string(), kOutside},
           Case{h + "/link-out/out.csv", kOutside},
           Case{t + "/link-in/out.csv", ""},
       }) {
    auto checked = check_save_path(c.path);
    // error() is asked for only after a refusal. A path wrongly allowed shows up as "(allowed)"
    // against the expected text.
    if (c.refusal.empty()) EXPECT_TRUE(checked.ok()) << c.path << ": " << (checked.ok() ? "" : checked.error());
    else EXPECT_EQ(checked.ok() ? "(allowed)" : checked.error(), c.refusal) << c.path;
  }
  EXPECT_FALSE(fs::exists(home() / "missing")) << "a missing folder is not created";
}

TEST_F(SavePathTest, TheUserFolderIsUserProfileWhenSetOtherwiseHome) {
  const fs::path in_home = home() / "a.csv", in_other = outside() / "a.csv";
  ::setenv("USERPROFILE", outside().c_str(), 1);
  // USERPROFILE takes the place of HOME and does not add to it: with it set to the outside folder,
  // a path in home is refused.
  EXPECT_FALSE(check_save_path(in_home).ok());
  EXPECT_TRUE(check_save_path(in_other).ok());
  ::setenv("USERPROFILE", "", 1);
  // An empty USERPROFILE counts as not set, so HOME decides again.
  EXPECT_TRUE(check_save_path(in_home).ok());
  EXPECT_FALSE(check_save_path(in_other).ok());
}

TEST_F(SavePathTest, WritesNewAndReplacesRegularFilesAsGiven) {
  const fs::path target = home() / "reports" / "out.csv";
  ASSERT_TRUE(write_file_in_allowed_folder(target, "a;b\r\n1;2").ok());
  EXPECT_EQ(read_file(target), "a;b\r\n1;2");
  // Five bytes over the earlier eight: a write that did not drop the old content would leave its
  // last three bytes behind.
  ASSERT_TRUE(write_file_in_allowed_folder(target, "short").ok());
  EXPECT_EQ(read_file(target), "short");
  // The length is given because the string would otherwise end at the leading zero byte and be
  // empty. The two bytes are not valid UTF-8 either, so this holds the write to raw bytes.
  ASSERT_TRUE(write_file_in_allowed_folder(target, std::string("\x00\xFF", 2)).ok());
  EXPECT_EQ(read_file(target), std::string("\x00\xFF", 2));
}

TEST_F(SavePathTest, NeverFollowsALinkOrWritesIntoAnythingButARegularFile) {
  const fs::path secret = outside() / "secret.txt";
  write_file(secret, "untouched");
  fs::create_symlink(secret, home() / "to-secret.csv");
  // The target of this link does not exist. A check that followed the link would find nothing
  // there, and the write could then create not-yet.txt outside the allowed folders.
  fs::create_symlink(outside() / "not-yet.txt", home() / "dangling.csv");
  fs::create_symlink("/dev/null", home() / "to-null.csv");
  fs::create_directory(home() / "folder.csv");
  // Opening a pipe for writing normally waits for a reader, and there is none here, so the refusal
  // has to come before such an open or the test would hang.
  ASSERT_EQ(::mkfifo((home() / "pipe.csv").c_str(), 0600), 0);
  // Each name lies directly in home, so the folder policy is met and the refusal comes from the
  // kind of file. "." names the home folder itself.
  for (const char* name : {"to-secret.csv", "dangling.csv", "to-null.csv", "folder.csv", "pipe.csv", "."}) {
    auto written = write_file_in_allowed_folder(home() / name, "payload");
    EXPECT_EQ(written.ok() ? "(written)" : written.error(), kNotRegular) << name;
  }
  EXPECT_EQ(read_file(secret), "untouched");
  EXPECT_FALSE(fs::exists(outside() / "not-yet.txt"));
  // Replacing the link by a new regular file would also leave the secret untouched, so the link
  // itself is checked too.
  EXPECT_TRUE(fs::is_symlink(home() / "to-secret.csv"));
}

}  // namespace
}  // namespace leasedesk
