/*
 * Pins down which paths count as project files, and how a path is taken apart, on plain path text:
 * the files named need not exist. One split decides whether a path is writable and whether it is
 * private; recovery accepts a narrower set, and the backup's path is derived by name alone.
 */
#include "store/project_guard.h"

#include <gtest/gtest.h>

namespace scrubber {
namespace {

TEST(ProjectGuard, AllowsOnlyFilesBelowAGuardedFolder) {
  // Private is the narrower answer: each private row is writable too, but not the reverse. A path
  // with '..' is refused even where it would resolve to a place inside the guarded folder, as
  // /p/../p/sanitized-output/a.json does.
  const struct { const char* path; bool writable; bool is_private; const char* why; } cases[] = {
      {"/p/.tolvar-sanitizer/project.json", true, true, "the private folder"},
      {"/p/sanitized-output/xlsx/a.xlsx", true, false, "below the output folder"},
      {"/p/sanitized-output/.tolvar-sanitizer/a.json", true, true, "a private folder below the output folder"},
      {"/p/deep/er/.tolvar-sanitizer/runs/r.json", true, true, "any depth"},
      {"rel/sanitized-output/a.csv", true, false, "a relative path"},
      {"/p/./sanitized-output/./a.csv", true, false, "'.' names the folder it stands in"},
      {"/p/other/a.json", false, false, "no guarded folder"},
      {"/p/sanitized-output", false, false, "a file itself named sanitized-output"},
      {"/p/x/.tolvar-sanitizer", false, false, "a file itself named .tolvar-sanitizer"},
      {"/p/.TOLVAR-SANITIZER/project.json", false, false, "capitals"},
      {"/p/sanitized-output/../a.json", false, false, "climbing out with '..'"},
      {"/p/../p/sanitized-output/a.json", false, false, "'..' anywhere"},
      {"/p/sanitized-output/", false, false, "no file name"},
      {"", false, false, "empty"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_writable_project_path(c.path), c.writable) << c.why;
    EXPECT_EQ(is_private_project_path(c.path), c.is_private) << c.why;
  }
}

TEST(ProjectGuard, SplitsAtTheOutermostGuardedFolder) {
  // The split falls before the first guarded name from the left. What precedes it becomes the
  // base; the guarded folder itself and everything down to the file become folders, so
  // sanitized-output is the first entry and not the end of the base.
  const auto split = writable_project_path("/root/proj/sanitized-output/.tolvar-sanitizer/x/f.json");
  ASSERT_TRUE(split);
  EXPECT_EQ(split->base, "/root/proj");
  EXPECT_EQ(split->folders, (std::vector<std::string>{"sanitized-output", ".tolvar-sanitizer", "x"}));
  EXPECT_EQ(split->name, "f.json");
  // The outermost folder here is the output folder, so privacy has to be judged by all the folders
  // in the split and not just the first.
  EXPECT_TRUE(split->is_private);
}

TEST(ProjectGuard, RecoveryAcceptsOnlyJsonInsideThePrivateFolder) {
  // Needs a .json name with something before the extension, which is why a file called just .json
  // is refused, and a private folder above it: the output folder is writable but not recoverable.
  const struct { const char* path; bool accepted; } cases[] = {
      {"/p/.tolvar-sanitizer/project.json", true},
      {"/p/.tolvar-sanitizer/vault.enc.json", true},
      {"/p/.tolvar-sanitizer/runs/run-1-detailed-report.enc.json", true},
      {"/p/.tolvar-sanitizer/notes.txt", false},
      {"/p/.tolvar-sanitizer/.json", false},
      {"/p/sanitized-output/report.json", false},
      {"/etc/passwd.json", false},
      {"/p/.tolvar-sanitizer/../x.json", false},
  };
  for (const auto& c : cases) EXPECT_EQ(recoverable_project_path(c.path).has_value(), c.accepted) << c.path;
}

TEST(ProjectGuard, BackupPathAppendsBak) {
  // The suffix is added to the full name and does not replace .json, so files that differ only in
  // their extension keep separate backups.
  EXPECT_EQ(backup_path_for("/p/.tolvar-sanitizer/vault.enc.json"), "/p/.tolvar-sanitizer/vault.enc.json.bak");
}

}  // namespace
}  // namespace scrubber
