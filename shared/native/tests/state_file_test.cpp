// The state-file kit on real files: loading with recovery from the backup (the
// damaged copy byte for byte, the notices, refusals that change nothing), saving one
// version behind, a save never writing over a stored document it cannot read, and
// the same steps with another program's choices (no damaged copy, a missing file
// counted as damaged, documents kept as text).
#include "native/state_file.h"

#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/testing/files.h"
#include "native/testing/temp_dir.h"
#include "state_file_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace tolvar {
namespace {

namespace fs = std::filesystem;
using namespace tolvar::testing;

// Compact JSON, unlike what write_json_pretty gives, so a comparison of bytes can tell a file that
// was rewritten from one that was left alone or copied. The versions 3 and 4 tell which of the two
// documents came back.
constexpr std::string_view kFirst = R"({"clients": [{"name": "Karoo Logistics"}], "version": 3})";
constexpr std::string_view kSecond = R"({"clients": [], "version": 4})";

// Every file in the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // A map sorted by name, because directory_iterator gives entries in no fixed order; two
  // snapshots of an unchanged folder therefore compare equal.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    // A folder has no bytes to read, so a fixed mark stands in its place. What lies inside it is
    // not compared.
    files[entry.path().filename().string()] = entry.is_directory() ? "(folder)" : read_file(entry.path());
  }
  return files;
}

// Only for text known to be valid JSON: value() is taken without looking at the result first.
Json parsed(std::string_view text) { return parse_json_strict(text).value(); }

// The loaded document; a failure when there is none.
Json document_of(const LoadedState<Json>& loaded) {
  // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void. The text
  // returned in place of a missing document makes the caller's comparison fail too, instead of
  // reading an empty optional.
  EXPECT_TRUE(loaded.document.has_value());
  return loaded.document.value_or(Json("(no document)"));
}

// GoogleTest builds a new fixture for each test, so each one starts with its own folder and its
// own state. Tests that loop over cases must clear the folder themselves.
class StateFileTest : public ::testing::Test {
 protected:
  fs::path active() const { return state.paths.active; }
  fs::path backup() const { return state.paths.backup; }
  // Reads the optional without a check, so it holds only while the sample state names a damaged
  // copy. TextStateTest, which names none, cannot use it.
  fs::path damaged_copy() const { return *state.paths.damaged_copy; }

  TempDir dir;
  // Must stay below dir: members are initialized in the order they are declared, and this one is
  // built from dir's path.
  StateFile<Json> state = sample_state_file(dir.path());
};

TEST_F(StateFileTest, SiblingNames) {
  EXPECT_EQ(backup(), dir.path() / "ledger.json.bak");
  EXPECT_EQ(damaged_copy(), dir.path() / "ledger.json.corrupt");
  // The temporary name replaces the extension, while the backup and the damaged copy add to the
  // full name. Several tests below write "ledger.tmp" by hand and rely on this.
  EXPECT_EQ(temp_path_for(active()), dir.path() / "ledger.tmp") << "the atomic write's own temporary file";
  // The byte 0xFF occurs in no well-formed UTF-8, so the sibling names cannot be made from this
  // file name and come from the second argument instead.
  const StatePaths odd = state_paths_beside(dir.path() / "\xFF.json", "ledger.json");
  EXPECT_EQ(odd.backup, dir.path() / "ledger.json.bak") << "a name that is not text gives way to the fallback";
}

TEST_F(StateFileTest, LoadRecoversWhatTheBackupCanRecoverAndOtherwiseChangesNothing) {
  enum class Outcome { kActive, kFirstStart, kFromBackupDamaged, kFromBackupMissing, kRefused };
  struct Case {
    const char* why;
    // An optional keeps "no file" apart from "an empty file": the first can be a first start,
    // while the second counts as damaged and is recovered from the backup.
    std::optional<std::string> active;  // none: no file
    std::optional<std::string> backup;
    Outcome outcome;
    std::string refusal_start;  // for kRefused
  };
  const std::string active_path = active().string(), backup_path = backup().string();
  // Each case gives the two files and what must come of them. The cut-short write keeps 20 bytes,
  // {"clients": [], "ver, which is no longer JSON. In the "nul" case the backup holds the JSON
  // value null, which is a document and must not be taken for the lack of one.
  const Case cases[] = {
      {"first start", std::nullopt, std::nullopt, Outcome::kFirstStart, ""},
      {"a valid active file is all that is read", std::string(kSecond), std::string("{broken"), Outcome::kActive, ""},
      {"an empty active file", std::string(), std::string(kFirst), Outcome::kFromBackupDamaged, ""},
      {"a byte-order mark", "\xEF\xBB\xBF" + std::string(kSecond), std::string(kFirst), Outcome::kFromBackupDamaged, ""},
      {"a trailing comma", R"({"version": 4,})", std::string(kFirst), Outcome::kFromBackupDamaged, ""},
      {"a write cut short", std::string(kSecond.substr(0, 20)), std::string(kFirst), Outcome::kFromBackupDamaged, ""},
      {"a backup holding null is valid", "nul", "null", Outcome::kFromBackupDamaged, ""},
      {"a missing active file", std::nullopt, std::string(kFirst), Outcome::kFromBackupMissing, ""},
      {"damaged and no backup", "{", std::nullopt, Outcome::kRefused,
       "Tolvar could not open the saved file and no valid backup is available. State JSON is invalid in '" +
           active_path + "': "},
      {"both damaged", "{", "[1,]", Outcome::kRefused,
       "Tolvar could not open the saved file or its backup. Active error: State JSON is invalid in '" + active_path +
           "': "},
      {"missing, and the backup damaged", std::nullopt, "[1,]", Outcome::kRefused,
       "State JSON is invalid in '" + backup_path + "': "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // Files left by the case before would change the outcome of this one, so the folder is emptied
    // and made again.
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.active) write_file(active(), *c.active);
    if (c.backup) write_file(backup(), *c.backup);
    // Written in every case, so that the test sees both sides: recovery from a damaged file must
    // replace this text, and each other outcome must leave it.
    write_file(damaged_copy(), "an earlier damaged copy");
    // Taken once all three files are in place and before the load, so a later difference can only
    // come from load_state.
    const auto before = snapshot(dir.path());

    auto loaded = load_state(state);
    if (c.outcome == Outcome::kRefused) {
      ASSERT_FALSE(loaded.ok());
      EXPECT_TRUE(loaded.error().starts_with(c.refusal_start)) << loaded.error();
      EXPECT_EQ(snapshot(dir.path()), before) << "a refused load changes no file";
      // Skips the second load at the end of the loop, which expects success; a refused load would
      // be refused again.
      continue;
    }
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    switch (c.outcome) {
      case Outcome::kFirstStart:
        EXPECT_FALSE(loaded->document.has_value());
        EXPECT_FALSE(loaded->notice.has_value());
        EXPECT_FALSE(loaded->recovered_from_backup);
        EXPECT_EQ(snapshot(dir.path()), before) << "nothing is created";
        break;
      case Outcome::kActive:
        // The backup in this case is "{broken", so success without a notice also shows that a bad
        // backup does not disturb a good active file.
        EXPECT_EQ(document_of(*loaded), parsed(*c.active));
        EXPECT_FALSE(loaded->notice.has_value());
        EXPECT_FALSE(loaded->recovered_from_backup);
        EXPECT_EQ(snapshot(dir.path()), before) << "reading writes nothing";
        break;
      case Outcome::kFromBackupDamaged:
        EXPECT_EQ(document_of(*loaded), parsed(*c.backup));
        // The notice is an optional, and comparing it with a text fails when it is empty, so no
        // separate has_value check is needed.
        EXPECT_EQ(loaded->notice,
                  "The saved file was damaged. Tolvar restored the last valid backup and preserved the damaged file "
                  "as '" + damaged_copy().string() + "'.");
        EXPECT_TRUE(loaded->recovered_from_backup);
        // Compared with the raw input and not with a parsed form: the byte-order mark must still
        // be there, and for the empty active file the copy must be empty, with the earlier text
        // gone.
        EXPECT_EQ(read_file(damaged_copy()), *c.active) << "the damaged bytes, exactly";
        // The restored file is the backup's document written afresh, not a copy of its bytes:
        // kFirst is compact in the backup and pretty-printed here.
        EXPECT_EQ(read_file(active()), write_json_pretty(parsed(*c.backup)));
        EXPECT_EQ(read_file(backup()), *c.backup) << "the backup itself is never changed";
        break;
      case Outcome::kFromBackupMissing:
        EXPECT_EQ(document_of(*loaded), parsed(*c.backup));
        EXPECT_EQ(loaded->notice, "The active file was missing. Tolvar restored the last valid backup.");
        EXPECT_TRUE(loaded->recovered_from_backup);
        EXPECT_EQ(read_file(active()), write_json_pretty(parsed(*c.backup)));
        EXPECT_EQ(read_file(backup()), *c.backup);
        EXPECT_EQ(read_file(damaged_copy()), "an earlier damaged copy") << "nothing was damaged";
        break;
      // Handled before the switch; the label is there so that the switch names every Outcome.
      case Outcome::kRefused:
        break;
    }
    // A recovered file reads at once the next time, with no notice.
    auto again = load_state(state);
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_FALSE(again->notice.has_value());
    // Covers the first start as well: that load created nothing, so the second one must again find
    // no document.
    EXPECT_EQ(again->document.has_value(), loaded->document.has_value());
    if (loaded->document) {
      // The second load reads the restored active file, so this shows that the rewritten form
      // still holds the same document.
      EXPECT_EQ(document_of(*again), *loaded->document);
    }
  }
}

TEST_F(StateFileTest, BothFilesDamagedNamesBothFailuresInOrder) {
  // Two different faults, so each half of the message has its own file and its own reason to
  // report.
  write_file(active(), "{");
  write_file(backup(), "[1,]");
  auto loaded = load_state(state);
  ASSERT_FALSE(loaded.ok());
  const std::string& error = loaded.error();
  const auto active_at = error.find("Active error: State JSON is invalid in '" + active().string() + "': ");
  const auto backup_at = error.find(" Backup error: State JSON is invalid in '" + backup().string() + "': ");
  EXPECT_NE(active_at, std::string::npos) << error;
  EXPECT_NE(backup_at, std::string::npos) << error;
  // The order matters to the reader of the message: active file first, then backup. The two checks
  // above come first because find gives npos, the largest value, for a text that is absent.
  EXPECT_LT(active_at, backup_at);
  EXPECT_NE(error.find("line 1"), std::string::npos) << "the reader's position of the fault: " << error;
}

TEST_F(StateFileTest, SavesKeepTheBackupOneVersionBehind) {
  ASSERT_TRUE(save_state(state, parsed(kFirst)).ok());
  EXPECT_EQ(read_file(active()), write_json_pretty(parsed(kFirst)));
  EXPECT_FALSE(fs::exists(backup())) << "the first save has nothing to keep";

  // The second save is the first one with a stored document to move aside: version 4 becomes
  // active and version 3 goes to the backup.
  ASSERT_TRUE(save_state(state, parsed(kSecond)).ok());
  EXPECT_EQ(read_file(active()), write_json_pretty(parsed(kSecond)));
  EXPECT_EQ(read_file(backup()), write_json_pretty(parsed(kFirst)));

  // Null is saved like any other document. It also shows that the pretty form ends without a
  // newline, as the file holds exactly the four bytes "null".
  ASSERT_TRUE(save_state(state, Json(nullptr)).ok());
  EXPECT_EQ(read_file(active()), "null");
  EXPECT_EQ(read_file(backup()), write_json_pretty(parsed(kSecond)));
  // Saving three times over valid files has nothing damaged to preserve, so that name stays
  // unused.
  EXPECT_FALSE(fs::exists(damaged_copy()));
}

TEST_F(StateFileTest, ASaveNeverWritesOverAStoredDocumentItCannotRead) {
  struct Case {
    const char* why;
    std::optional<std::string> active;
    std::optional<std::string> backup;
    // The name of the file the error must blame. With a damaged active file that is the active
    // one, whatever the backup holds; the backup is blamed when there is no active file and the
    // backup is the damaged one.
    std::string refused_file;  // empty: the save goes ahead
  };
  // The last case goes ahead in spite of its damaged backup: the active file is valid, and its
  // document takes the backup's place. With no active file the same "[1,]" stops the save, because
  // the backup is then the sole stored document.
  const Case cases[] = {
      {"damaged, with a valid backup", "{", std::string(kFirst), "ledger.json"},
      {"damaged, no backup", "{", std::nullopt, "ledger.json"},
      {"both damaged", "{", "[1,]", "ledger.json"},
      {"missing, and the backup damaged", std::nullopt, "[1,]", "ledger.json.bak"},
      {"missing, with a valid backup", std::nullopt, std::string(kFirst), ""},
      {"valid, with a damaged backup", std::string(kFirst), "[1,]", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.active) write_file(active(), *c.active);
    if (c.backup) write_file(backup(), *c.backup);
    const auto before = snapshot(dir.path());

    auto saved = save_state(state, parsed(kSecond));
    if (!c.refused_file.empty()) {
      ASSERT_FALSE(saved.ok());
      const fs::path unread = dir.path() / c.refused_file;
      // The path stands in the message twice, once from the save's own text and once from the
      // reader's reason that follows it.
      EXPECT_TRUE(saved.error().starts_with("Tolvar could not read '" + unread.string() +
                                            "', so it was not replaced. State JSON is invalid in '" +
                                            unread.string() + "': "))
          << saved.error();
      // A refusal must come before the first write: no temporary file may appear, and neither
      // stored file may change.
      EXPECT_EQ(snapshot(dir.path()), before);
      continue;
    }
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(read_file(active()), write_json_pretty(parsed(kSecond)));
    // The prior document is written to the backup in pretty form, although kFirst was stored
    // compact, so a byte copy would fail here.
    if (c.active) EXPECT_EQ(read_file(backup()), write_json_pretty(parsed(*c.active)));
    else EXPECT_EQ(read_file(backup()), *c.backup) << "a save over no active file keeps the backup";
  }
}

TEST_F(StateFileTest, ASaveAfterAFailedLoadLeavesBothFilesForRepair) {
  write_file(active(), "{\"clients\": [");
  write_file(backup(), "{\"clients\": ]");
  const auto before = snapshot(dir.path());
  ASSERT_FALSE(load_state(state).ok());
  // The page carries on with an empty store and saves it: refused, both files kept.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Tried twice, so that a first refusal cannot leave something behind that lets the second save
    // through.
    auto saved = save_state(state, Json::object());
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(snapshot(dir.path()), before);
  }
  ASSERT_FALSE(load_state(state).ok()) << "still as damaged as before, not replaced";

  // Once the user has moved the damaged files away, saving works again.
  fs::rename(active(), dir.path() / "kept-aside.json");
  fs::rename(backup(), dir.path() / "kept-aside.json.bak");
  // With both names free this is a first save again: there is no stored document left to protect.
  ASSERT_TRUE(save_state(state, parsed(kFirst)).ok());
  EXPECT_EQ(document_of(load_state(state).value()), parsed(kFirst));
}

TEST_F(StateFileTest, StaleTemporaryFileIsRemovedBeforeLoadAndSave) {
  for (bool loading : {true, false}) {
    // Written again in each round, since the load in the first round has already removed it.
    write_file(dir.path() / "ledger.tmp", "half a document from a write that was cut off");
    if (loading) {
      // The folder holds no state file yet, so this is a first start; the leftover must go even
      // when there is nothing to load.
      ASSERT_TRUE(load_state(state).ok());
    } else {
      ASSERT_TRUE(save_state(state, parsed(kFirst)).ok());
    }
    EXPECT_FALSE(fs::exists(dir.path() / "ledger.tmp")) << (loading ? "load" : "save");
  }
  // A folder with something in it cannot be deleted like a file, so the removal fails. The save
  // above left a valid ledger.json, which means the refusal below comes from the leftover alone.
  fs::create_directories(dir.path() / "ledger.tmp" / "inside");
  auto loaded = load_state(state);
  ASSERT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.error().starts_with("Cannot remove stale temporary file '" + (dir.path() / "ledger.tmp").string() +
                                         "': "))
      << loaded.error();
}

TEST_F(StateFileTest, WriteFailuresNameTheirStepAndKeepTheFiles) {
  struct Case {
    const char* why;
    // Runs inside the loop, after the folder has been emptied. The lambdas capture by reference
    // and call the fixture's path methods at that time.
    std::function<void()> arrange;
    bool loading;
    std::string error_start;
  };
  // Each case puts a folder that is not empty where one step wants to write a file, so that
  // exactly this step fails. In the last case the backup step gets past the folder at
  // "ledger.tmp", and the error names the new document.
  const Case cases[] = {
      {"the damaged copy cannot be made",
       [&] {
         write_file(active(), "{");
         write_file(backup(), kFirst);
         fs::create_directories(damaged_copy() / "inside");
       },
       true, "Cannot preserve corrupt state before recovery: "},
      {"the restored file cannot be written (a folder holds the temporary file's name)",
       [&] {
         write_file(backup(), kFirst);
         fs::create_directories(dir.path() / "ledger.tmp" / "inside");
       },
       true, "Cannot write temp file: "},
      {"the backup cannot be written",
       [&] {
         write_file(active(), kFirst);
         fs::create_directories(backup() / "inside");
       },
       false, "Cannot preserve the prior valid backup: Cannot replace file: "},
      {"the new document cannot be written",
       [&] {
         write_file(active(), kFirst);
         fs::create_directories(dir.path() / "ledger.tmp" / "inside");
       },
       false, "Failed to save state safely: Cannot write temp file: "},
  };
  StateFile<Json> keeps_temp = state;
  // Changed on a copy, so the fixture's own state keeps its text. With the text in place, load and
  // save would stop at the removal and not reach the write steps tested here.
  keeps_temp.texts.cannot_remove_temp.clear();  // so that the folder in the way stays
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    c.arrange();
    const auto before = snapshot(dir.path());
    std::string error;
    if (c.loading) {
      auto loaded = load_state(keeps_temp);
      ASSERT_FALSE(loaded.ok());
      error = loaded.error();
    } else {
      auto saved = save_state(keeps_temp, parsed(kSecond));
      ASSERT_FALSE(saved.ok());
      error = saved.error();
    }
    EXPECT_TRUE(error.starts_with(c.error_start)) << error;
    const auto after = snapshot(dir.path());
    // A missing file counts as empty text, and count is asked first because at throws for an
    // absent key. In the second case there is no active file before, so a half-restored one would
    // show here.
    EXPECT_EQ(after.count("ledger.json") ? after.at("ledger.json") : "", before.count("ledger.json") ? before.at("ledger.json") : "")
        << "the active file is left as it was";
  }

  // A folder that cannot be made stops the save before anything is written.
  write_file(dir.path() / "blocker", "x");
  // "blocker" is a regular file, so no folder can be made beneath it, whatever rights the test
  // runs with.
  auto blocked = save_state(sample_state_file(dir.path() / "blocker" / "sub"), parsed(kSecond));
  ASSERT_FALSE(blocked.ok());
  EXPECT_TRUE(blocked.error().starts_with("Cannot create state folder: ")) << blocked.error();
}

// Another program's choices: the document is kept as the text it was written in (any
// JSON text counts), no damaged copy is made, a missing active file is recovered like
// a damaged one, and the failures carry a reason of its own.
class TextStateTest : public ::testing::Test {
 protected:
  // Sets the paths, the read and write functions and the texts one by one, so load_state runs here
  // with none of the sample state's choices.
  void SetUp() override {
    state.paths = StatePaths{dir.path() / "project.json", dir.path() / "project.json.bak", std::nullopt};
    // The failure kind picks the text: kUnreadable leads to the "unreadable" texts and kInvalid to
    // the "invalid" ones. A missing file is reported as "No such file or directory" and not with
    // the reason given here, as the expected errors below show.
    state.format.read = [](const fs::path& path) -> Result<std::string, ReadFailure> {
      const std::string text = read_file(path);
      if (!fs::is_regular_file(path)) return fail_with(ReadFailure{ReadFailure::Kind::kUnreadable, "cannot open"});
      if (!parse_json_strict(text)) return fail_with(ReadFailure{ReadFailure::Kind::kInvalid, "not JSON"});
      // Parsing above is only a check; the document handed on is the text itself, with its
      // spacing.
      return text;
    };
    state.format.write = [](const fs::path& path, const std::string& text) {
      return write_bytes_atomically(path, text);
    };
    state.texts.active_unreadable = "active file could not be read: {error}";
    state.texts.active_invalid = "active file is corrupt";
    // {active} is filled with the active file's own text from above, and {backup} with the
    // backup's reason, so one sentence carries both failures.
    state.texts.no_backup =
        "Could not open project state because the {active}, and no valid backup is available ({backup}).";
    state.texts.backup_unreadable = state.texts.no_backup;
    state.texts.backup_invalid =
        "Could not open project state because both the active file and its backup are corrupt.";
    state.texts.cannot_restore = "Found a valid backup but could not restore it safely: {error}";
    state.texts.restored_damaged =
        "Recovered project.json from its last valid backup after the active file was missing or corrupt.";
    // With this set there is no first start: when both files are missing, the load is an error,
    // not an empty result.
    state.missing_active_is_damaged = true;
  }
  TempDir dir;
  StateFile<std::string> state;
};

TEST_F(TextStateTest, RecoversTheTextAsWrittenWithoutADamagedCopy) {
  struct Case {
    std::optional<std::string> active;
    std::optional<std::string> backup;
    // One field can serve both because the test looks at the result first and then compares either
    // the document or the error with it.
    std::string outcome;  // the document, or the error
  };
  const Case cases[] = {
      {"{ \"a\" : 1 }", std::nullopt, "{ \"a\" : 1 }"},
      {"{", "[ 1, 2 ]", "[ 1, 2 ]"},
      {std::nullopt, "[ 1, 2 ]", "[ 1, 2 ]"},
      {std::nullopt, std::nullopt,
       "Could not open project state because the active file could not be read: No such file or directory, and no "
       "valid backup is available (No such file or directory)."},
      {"{", std::nullopt,
       "Could not open project state because the active file is corrupt, and no valid backup is available (No such "
       "file or directory)."},
      {"{", "[", "Could not open project state because both the active file and its backup are corrupt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.active.value_or("(no file)") + " / " + c.backup.value_or("(no file)"));
    fs::remove_all(dir.path());
    fs::create_directories(dir.path());
    if (c.active) write_file(state.paths.active, *c.active);
    if (c.backup) write_file(state.paths.backup, *c.backup);
    auto loaded = load_state(state);
    if (!loaded) {
      EXPECT_EQ(loaded.error(), c.outcome);
      continue;
    }
    EXPECT_EQ(loaded->document, c.outcome);
    // "[ 1, 2 ]" must keep its inner spaces, which a parse followed by a fresh write would be free
    // to change.
    EXPECT_EQ(read_file(state.paths.active), c.outcome) << "the text itself, not a rewritten form";
    // Compares an optional with a text: true when there is no active file or when its text differs
    // from the result. For "{ \"a\" : 1 }" both are the same, so nothing was recovered.
    const bool recovered = c.active != c.outcome;
    EXPECT_EQ(loaded->recovered_from_backup, recovered);
    if (recovered) {
      EXPECT_EQ(loaded->notice,
                "Recovered project.json from its last valid backup after the active file was missing or corrupt.");
    }
    // Counts the folder's entries. With a backup given there must be two, the active file and the
    // backup, even when the active file was missing at the start; without one, just the active
    // file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              c.backup ? 2 : 1)
        << "no damaged copy, no temporary file";
  }
}

}  // namespace
}  // namespace tolvar
