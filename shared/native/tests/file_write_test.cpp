#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/small_disk.h"
#include "native/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tolvar {
namespace {
namespace fs = std::filesystem;
using tolvar::testing::read_file;
using tolvar::testing::write_file;

class FileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = temp_.path(); }
  tolvar::testing::TempDir temp_{"tolvar-write"};
  fs::path dir_;
};

TEST(TempPath, ReplacesOrAddsTheExtension) {
  EXPECT_EQ(temp_path_for("/d/lease_register.json"), fs::path("/d/lease_register.tmp"));
  EXPECT_EQ(temp_path_for("/d/app_config.json"), fs::path("/d/app_config.tmp"));
  EXPECT_EQ(temp_path_for("/d/state"), fs::path("/d/state.tmp"));
  EXPECT_EQ(temp_path_for("/d/a.b.json"), fs::path("/d/a.b.tmp"));
}

TEST_F(FileWriteTest, WritesPrettySortedJsonIntoNewFolders) {
  const fs::path target = dir_ / "a" / "b" / "lease_register.json";
  Json doc = Json::object();
  doc["schemaVersion"] = 1;
  doc["leases"] = Json::array();
  doc["registerName"] = "Lease Register";
  ASSERT_TRUE(write_json_atomically(target, doc).ok());
  EXPECT_EQ(read_file(target), "{\n  \"leases\": [],\n  \"registerName\": \"Lease Register\",\n  \"schemaVersion\": 1\n}");
  EXPECT_FALSE(fs::exists(dir_ / "a" / "b" / "lease_register.tmp"));
  // State files and the folders made for them are private to the owner.
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(dir_ / "a").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(FileWriteTest, ReusesAStaleTempFile) {
  const fs::path target = dir_ / "lease_register.json";
  std::ofstream(dir_ / "lease_register.tmp") << "half a document from an earlier crash, much longer than the new one";
  ASSERT_TRUE(write_json_atomically(target, Json{{"a", 1}}).ok());
  EXPECT_EQ(read_file(target), "{\n  \"a\": 1\n}");
}

// A cut-off write's temporary file goes at the next load; what is not such a leftover
// (another extension, a folder, a link, the target itself) stays, and a folder with
// no leftover is only looked at.
TEST_F(FileWriteTest, StaleTempFilesAreSweptAndNothingElse) {
  write_file(dir_ / "abc.tmp", "half a register");
  write_file(dir_ / "def.tmp", "");
  write_file(dir_ / "abc.json", "{}");
  write_file(dir_ / "notes.txt", "mine");
  write_file(dir_ / ".tmp", "no stem");
  fs::create_directories(dir_ / "folder.tmp");
  write_file(dir_ / "elsewhere.txt", "kept");
  fs::create_symlink(dir_ / "elsewhere.txt", dir_ / "link.tmp");
  sweep_stale_temps(dir_, ".json");
  EXPECT_FALSE(fs::exists(dir_ / "abc.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "def.tmp"));
  for (const char* kept : {"abc.json", "notes.txt", ".tmp", "folder.tmp", "elsewhere.txt", "link.tmp"}) {
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir_ / kept))) << kept;
  }
  EXPECT_EQ(read_file(dir_ / "elsewhere.txt"), "kept");

  EXPECT_TRUE(remove_stale_temp_for(dir_ / "none.json").ok()) << "nothing there";
  fs::create_directories(dir_ / "full.tmp" / "inside");
  auto refused = remove_stale_temp_for(dir_ / "full.json");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), std::errc::directory_not_empty);
  EXPECT_EQ(remove_stale_temp_for(dir_ / std::string("a\0b.json", 8)).error(), std::errc::invalid_argument);
  sweep_stale_temps(dir_ / "missing", ".json");  // a folder that is not there is no failure
}

TEST_F(FileWriteTest, TargetWithoutExtensionUsesDotTmp) {
  const fs::path target = dir_ / "state";
  fs::create_directory(dir_ / "state.tmp");  // makes the temp file impossible to create
  auto result = write_json_atomically(target, Json::object());
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().rfind("Cannot write temp file: ", 0), 0u) << result.error();
}

TEST_F(FileWriteTest, FailuresKeepTheOldTargetAndNameTheStep) {
  struct Case {
    const char* name;
    std::function<fs::path(const fs::path&)> arrange;  // returns the target to write
    const char* prefix;
    bool temp_stays = false;  // what stood at the temporary name before the write
  };
  const Case cases[] = {
      {"folder cannot be created (a file stands in the way)",
       [](const fs::path& d) {
         std::ofstream(d / "blocker") << "x";
         return d / "blocker" / "sub" / "state.json";
       },
       "Cannot create directory: "},
      {"temp file cannot be created (a folder has its name)",
       [](const fs::path& d) {
         std::ofstream(d / "state.json") << "old";
         fs::create_directory(d / "state.tmp");
         return d / "state.json";
       },
       "Cannot write temp file: ", true},
      {"temp file cannot be written (device full)",
       [](const fs::path& d) {
         std::ofstream(d / "state.json") << "old";
         fs::create_symlink("/dev/full", d / "state.tmp");
         return d / "state.json";
       },
       "Cannot write temp file: "},
      {"rename fails (target is a non-empty folder)",
       [](const fs::path& d) {
         fs::create_directories(d / "state.json" / "inside");
         return d / "state.json";
       },
       "Cannot replace file: "},
  };
  // The whole text at once and the same text piece by piece fail alike. Each write
  // starts from the arranged folder: a failed write removes its own temporary file.
  const std::function<Status(const fs::path&)> writers[] = {
      [](const fs::path& target) { return write_json_atomically(target, Json{{"new", true}}); },
      [](const fs::path& target) {
        return write_pieces_atomically(target, [](const PieceWriter& write) -> Status {
          if (auto written = write("{\"new\":"); !written) return written;
          return write("true}");
        });
      },
  };
  for (const auto& c : cases) {
    for (const auto& write : writers) {
      fs::remove_all(dir_);
      fs::create_directories(dir_);
      const fs::path target = c.arrange(dir_);
      const bool had_file = fs::is_regular_file(target);
      const Status result = write(target);
      ASSERT_FALSE(result.ok()) << c.name;
      EXPECT_EQ(result.error().rfind(c.prefix, 0), 0u) << c.name << ": " << result.error();
      EXPECT_EQ(result.error().find(dir_.string()), std::string::npos) << "messages never carry the path";
      if (had_file) {
        EXPECT_EQ(read_file(target), "old") << c.name;
      }
      // A temporary file the write made is gone; one it could not open is left alone.
      EXPECT_EQ(fs::exists(fs::symlink_status(dir_ / "state.tmp")), c.temp_stays) << c.name;
    }
  }
}

// A full disk: the write that does not fit fails, the old file stays whole, and its
// partial temporary file is gone, so the space is there for the next write of
// another file (a backup beside its state file, say).
TEST(FileWriteFullDisk, AFailedWriteGivesItsSpaceBack) {
  auto disk = tolvar::testing::SmallDisk::mount(256);
  if (!disk) GTEST_SKIP() << "needs root to mount a small tmpfs; the /dev/full case above covers the removal";
  const fs::path state = disk->path() / "state.json";
  const std::string old_text(40 * 1024, 'o');
  ASSERT_TRUE(write_bytes_atomically(state, old_text).ok());
  const std::string huge(400 * 1024, 'h');
  const std::function<Status(const fs::path&, std::string_view)> writers[] = {
      [](const fs::path& target, std::string_view bytes) { return write_bytes_atomically(target, bytes); },
      [](const fs::path& target, std::string_view bytes) {
        return write_pieces_atomically(target, [&](const PieceWriter& write) { return write(bytes); });
      },
  };
  for (const auto& write : writers) {
    const Status full = write(state, huge);
    ASSERT_FALSE(full.ok());
    EXPECT_EQ(full.error(), "Cannot write temp file: No space left on device");
    EXPECT_EQ(read_file(state), old_text);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(disk->path()), {}), std::vector<fs::path>{state});
    // 150 KiB beside the 40 KiB file fits only when the failed write's bytes are gone.
    const std::string other(150 * 1024, 'b');
    ASSERT_TRUE(write(disk->path() / "state.json.bak", other).ok());
    EXPECT_EQ(read_file(disk->path() / "state.json.bak"), other);
    fs::remove(disk->path() / "state.json.bak");
  }
}

TEST_F(FileWriteTest, PiecesAreWrittenInOrderOrNotAtAll) {
  const fs::path target = dir_ / "register.json";
  const fs::path tmp = dir_ / "register.tmp";
  std::ofstream(tmp) << "half a document from an earlier crash, much longer than the new one";
  ASSERT_TRUE(write_pieces_atomically(target, [](const PieceWriter& write) -> Status {
                for (std::string_view piece : {"{\n", "  \"a\": 1", "\n}"}) {
                  if (auto written = write(piece); !written) return written;
                }
                return {};
              }).ok());
  EXPECT_EQ(read_file(target), "{\n  \"a\": 1\n}");
  EXPECT_FALSE(fs::exists(tmp));

  // The producer's own error, or an exception, after some pieces: the old file stays
  // and the temporary file is gone.
  const Status refused = write_pieces_atomically(target, [](const PieceWriter& write) -> Status {
    if (auto written = write("{\"b\": "); !written) return written;
    return fail("Row 7: Lease number already exists");
  });
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), "Row 7: Lease number already exists");
  EXPECT_THROW(write_pieces_atomically(target,
                                       [](const PieceWriter& write) -> Status {
                                         if (auto written = write("{\"c\": "); !written) return written;
                                         throw std::bad_alloc();
                                       }),
               std::bad_alloc);
  EXPECT_EQ(read_file(target), "{\n  \"a\": 1\n}");
  EXPECT_FALSE(fs::exists(tmp));
}

TEST_F(FileWriteTest, PlainWriteCreatesFoldersAndTruncates) {
  const fs::path target = dir_ / "exports" / "2026" / "case.csv";
  ASSERT_TRUE(write_file_creating_dirs(target, "a much longer first version").ok());
  ASSERT_TRUE(write_file_creating_dirs(target, "short").ok());
  EXPECT_EQ(read_file(target), "short");

  std::ofstream(dir_ / "blocker") << "x";
  auto blocked = write_file_creating_dirs(dir_ / "blocker" / "x.csv", "x");
  ASSERT_FALSE(blocked.ok());
  EXPECT_EQ(blocked.error().rfind("Cannot create directory: ", 0), 0u);

  fs::create_directory(dir_ / "folder.csv");
  auto on_folder = write_file_creating_dirs(dir_ / "folder.csv", "x");
  ASSERT_FALSE(on_folder.ok());
  EXPECT_EQ(on_folder.error().rfind("Cannot write file: ", 0), 0u);

  auto full = write_file_creating_dirs("/dev/full", "x");
  ASSERT_FALSE(full.ok());
  EXPECT_EQ(full.error().rfind("Cannot write file: ", 0), 0u);
}

TEST_F(FileWriteTest, ByteOrderMarkIsWrittenOnce) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"", "\xEF\xBB\xBF"},
      {"a,b\r\n1,2", "\xEF\xBB\xBF" "a,b\r\n1,2"},
      {"\xEF\xBB\xBF" "x", "\xEF\xBB\xBF" "x"},
      {"\xEF\xBB", "\xEF\xBB\xBF\xEF\xBB"},  // two bytes of a mark are text, not a mark
  };
  for (const auto& c : cases) {
    const fs::path target = dir_ / "out.csv";
    ASSERT_TRUE(write_text_with_bom(target, c.text).ok());
    EXPECT_EQ(read_file(target), c.expected);
  }
}

// Threads writing one target (also through another spelling of its folder), and a
// second target that shares its temporary file, wait for each other instead of
// writing into one temporary file: every write succeeds and each target holds one
// whole document.
TEST_F(FileWriteTest, WritesThroughOneTempFileWaitForEachOther) {
  fs::create_directory_symlink(dir_, dir_ / "alias");
  const fs::path targets[] = {dir_ / "state.json", dir_ / "alias" / "state.json", dir_ / "state.txt"};
  std::vector<Json> docs;
  for (int t = 0; t < 6; ++t) {
    Json doc = Json::object();
    for (int k = 0; k < 300 * (t + 1); ++k) doc["k" + std::to_string(k)] = t;
    docs.push_back(std::move(doc));
  }
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int t = 0; t < 6; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 8; ++i) {
        if (!write_json_atomically(targets[t % 3], docs[t]).ok()) ++failures;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures.load(), 0);
  for (const fs::path& target : {dir_ / "state.json", dir_ / "state.txt"}) {
    auto parsed = parse_json_strict(read_file(target));
    ASSERT_TRUE(parsed.ok()) << target << ": " << parsed.error();
    EXPECT_TRUE(std::find(docs.begin(), docs.end(), *parsed) != docs.end()) << target;
  }
  EXPECT_FALSE(fs::exists(dir_ / "state.tmp"));
}

// Kills a writer at random moments; every time, the target must be the complete old
// or the complete new document, never a mixture or a truncated file.
TEST_F(FileWriteTest, SurvivesBeingKilledMidWrite) {
  const fs::path target = dir_ / "state.json";
  Json old_doc = Json::object();
  Json new_doc = Json::object();
  for (int i = 0; i < 2000; ++i) {
    old_doc["k" + std::to_string(i)] = "old value " + std::to_string(i);
    new_doc["k" + std::to_string(i)] = i * 0.5;
  }
  ASSERT_TRUE(write_json_atomically(target, old_doc).ok());

  std::mt19937 rng(42);
  int saw_new = 0;
  const int rounds = 300;
  for (int round = 0; round < rounds; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Alternate documents forever, telling the parent once the first one landed;
      // only SIGKILL stops it.
      ::close(ready[0]);
      for (bool flip = true;; flip = !flip) {
        (void)write_json_atomically(target, flip ? new_doc : old_doc);
        if (ready[1] >= 0) {
          (void)!::write(ready[1], "x", 1);
          ::close(ready[1]);
          ready[1] = -1;
        }
      }
    }
    ::close(ready[1]);
    char byte = 0;
    // Wait until one whole write is done, so kills land at varied points of later
    // writes even on a loaded machine.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::usleep(static_cast<useconds_t>(rng() % 6000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    auto parsed = parse_json_strict(read_file(target));
    ASSERT_TRUE(parsed.ok()) << "round " << round << ": " << parsed.error();
    const bool is_old = *parsed == old_doc;
    const bool is_new = *parsed == new_doc;
    ASSERT_TRUE(is_old || is_new) << "round " << round;
    saw_new += is_new ? 1 : 0;
  }
  // The kills must have landed at varied moments for the test to mean anything.
  EXPECT_GT(saw_new, 0);
}

}  // namespace
}  // namespace tolvar
