#pragma once
// A program's state document on disk: the active file, its backup (the last valid
// previous document), the damaged copy (an active file that could not be read, kept
// when a recovery replaced it) and the atomic write's temporary file beside them.
// Loading recovers a missing or damaged active file from the backup; saving keeps the
// previous valid document as the backup, and never writes over a stored document that
// cannot be read. Each program gives its file names, how one file is read and
// written, and its own sentences; the steps are the same for all.

#include "native/message_text.h"
#include "native/result.h"
#include "native/utf8.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tolvar {

struct StatePaths {
  std::filesystem::path active;
  std::filesystem::path backup;
  // None: a recovery replaces a damaged active file without keeping a copy.
  std::optional<std::filesystem::path> damaged_copy;
};

// `active` with "<file name>.bak" and "<file name>.corrupt" beside it. When the file
// name is missing or not valid UTF-8, `fallback_name` stands in for it.
StatePaths state_paths_beside(const std::filesystem::path& active, std::string_view fallback_name);

// Why one file could not be taken as a document.
struct ReadFailure {
  enum class Kind { kUnreadable, kInvalid };
  Kind kind = Kind::kUnreadable;
  std::string text;  // as the program's reader words it
};

// How one file of the document is read and written.
template <class T>
struct StateFormat {
  // Reads and checks a file: kUnreadable when its bytes cannot be had, kInvalid
  // when they are not a document.
  std::function<Result<T, ReadFailure>(const std::filesystem::path&)> read;
  // Replaces a file with a document; the atomic write, so a failure leaves it whole.
  std::function<Status(const std::filesystem::path&, const T&)> write;
};

// The program's sentences, as patterns. {active} and {backup} stand for how the two
// files failed, {error} for the system's or a nested write's text, {path} for a path.
struct StateTexts {
  // How the active file's failure reads inside the sentences below ({active}).
  std::string active_unreadable = "{error}";
  std::string active_invalid = "{error}";
  // The active file failed and no backup exists; {backup}: the system's reason.
  std::string no_backup;
  // The active file failed and so did the backup: unreadable, or not a document.
  std::string backup_unreadable;
  std::string backup_invalid;
  // The active file is missing and the backup failed.
  std::string missing_active_backup_failed = "{backup}";
  // Copying the damaged active file to the damaged copy failed; {error}.
  std::string cannot_keep_damaged;
  // Writing the backup's document over the active file failed; {error}.
  std::string cannot_restore = "{error}";
  // The notices of a recovery: {path} is the damaged copy (the active file when no
  // copy is kept), or the backup a missing active file was restored from.
  std::string restored_damaged;
  std::string restored_missing;

  // Creating the active file's folder failed; {error}. Empty: the folder is left to
  // the atomic write.
  std::string cannot_create_folder;
  // Writing the previous document to the backup failed; {error}.
  std::string cannot_keep_backup;
  // Writing the new document failed; {error}.
  std::string cannot_save = "{error}";
  // A save finds a stored document it cannot read and writes nothing; {path} is
  // that file, {error} how it failed.
  std::string save_refused;

  // When set, a stale temporary file of the active file is removed before a load or
  // a save, and a failure to remove it ({path}, {error}) ends them; a load in a
  // read-only folder reads on past it.
  std::string cannot_remove_temp;
  // When set, a save into a folder that cannot be written (a read-only file system or
  // folder; {path} is the folder) is refused with this sentence before anything else.
  std::string read_only;
};

template <class T>
struct StateFile {
  StatePaths paths;
  StateFormat<T> format;
  StateTexts texts;
  // A missing active file is recovered as a damaged one would be (damaged-file texts
  // and notice, and with no backup a failure) instead of with the missing-file notice.
  bool missing_active_is_damaged = false;
  // A save replaces a stored document it cannot read (an active file, or with no
  // active file a backup) instead of refusing: the new document is written, no
  // backup is made from the damaged file, and the backup keeps what it holds.
  bool save_replaces_unreadable = false;
};

template <class T>
struct LoadedState {
  std::optional<T> document;          // none: neither file exists (a first start)
  std::optional<std::string> notice;  // set exactly when the document came from the backup
  bool recovered_from_backup = false;
};

namespace state_detail {

// None when the file's metadata can be read; otherwise the system's reason, which
// also counts a file that cannot be reached as absent.
std::optional<std::string> absence(const std::filesystem::path& path);
enum class Sweep { kBeforeLoad, kBeforeSave };
Status remove_stale_temp(const StatePaths& paths, const StateTexts& texts, Sweep when);
Status refuse_read_only(const StatePaths& paths, const StateTexts& texts);
Status create_folder(const StatePaths& paths, const StateTexts& texts);
Status keep_damaged_copy(const std::filesystem::path& active, const std::filesystem::path& copy,
                         const StateTexts& texts);
std::string active_failure(const ReadFailure& failure, const StateTexts& texts);

}  // namespace state_detail

// Loads the document, in this order: the active file when it reads; with neither
// file, none (nothing is written); a missing active file from a readable backup
// (written back as the active file); a damaged active file from a readable backup,
// after its bytes are copied to the damaged copy. When the backup cannot help either,
// the load fails and no file changes. The backup itself is never changed here.
template <class T>
Result<LoadedState<T>> load_state(const StateFile<T>& state) {
  const StatePaths& paths = state.paths;
  const StateTexts& texts = state.texts;
  if (auto removed = state_detail::remove_stale_temp(paths, texts, state_detail::Sweep::kBeforeLoad); !removed) {
    return fail(removed.error());
  }

  std::string active_error;
  const std::optional<std::string> active_absent = state_detail::absence(paths.active);
  if (!active_absent) {
    auto active = state.format.read(paths.active);
    if (active) return LoadedState<T>{std::move(active).value(), std::nullopt, false};
    active_error = state_detail::active_failure(active.error(), texts);
  } else if (!state.missing_active_is_damaged) {
    if (state_detail::absence(paths.backup)) return LoadedState<T>{};
    auto backup = state.format.read(paths.backup);
    if (!backup) return fail(fill_text(texts.missing_active_backup_failed, {{"backup", backup.error().text}}));
    if (auto restored = state.format.write(paths.active, *backup); !restored) {
      return fail(fill_text(texts.cannot_restore, {{"error", restored.error()}}));
    }
    return LoadedState<T>{std::move(backup).value(),
                          fill_text(texts.restored_missing, {{"path", path_text(paths.backup)}}), true};
  } else {
    active_error = state_detail::active_failure({ReadFailure::Kind::kUnreadable, *active_absent}, texts);
  }

  if (auto why = state_detail::absence(paths.backup)) {
    return fail(fill_text(texts.no_backup, {{"active", active_error}, {"backup", *why}}));
  }
  auto backup = state.format.read(paths.backup);
  if (!backup) {
    const bool invalid = backup.error().kind == ReadFailure::Kind::kInvalid;
    return fail(fill_text(invalid ? texts.backup_invalid : texts.backup_unreadable,
                          {{"active", active_error}, {"backup", backup.error().text}}));
  }
  const bool keep_copy = paths.damaged_copy.has_value() && !active_absent;
  if (keep_copy) {
    if (auto kept = state_detail::keep_damaged_copy(paths.active, *paths.damaged_copy, texts); !kept) {
      return fail(kept.error());
    }
  }
  if (auto restored = state.format.write(paths.active, *backup); !restored) {
    return fail(fill_text(texts.cannot_restore, {{"error", restored.error()}}));
  }
  const std::string shown = path_text(keep_copy ? *paths.damaged_copy : paths.active);
  return LoadedState<T>{std::move(backup).value(), fill_text(texts.restored_damaged, {{"path", shown}}), true};
}

// Saves `document` as the active file, first writing the previous document (read
// from the active file) to the backup, so the backup stays one save behind. A save
// that finds a stored document it cannot read refuses and writes nothing: an active
// file that does not read, or, with no active file, a backup that does not read.
// Load first: a load recovers what it can.
template <class T>
Status save_state(const StateFile<T>& state, const T& document) {
  const StatePaths& paths = state.paths;
  const StateTexts& texts = state.texts;
  if (auto made = state_detail::create_folder(paths, texts); !made) return made;
  if (auto writable = state_detail::refuse_read_only(paths, texts); !writable) return writable;
  if (auto removed = state_detail::remove_stale_temp(paths, texts, state_detail::Sweep::kBeforeSave); !removed) {
    return removed;
  }

  if (!state_detail::absence(paths.active)) {
    auto previous = state.format.read(paths.active);
    if (!previous && !state.save_replaces_unreadable) {
      return fail(fill_text(texts.save_refused, {{"path", path_text(paths.active)}, {"error", previous.error().text}}));
    }
    if (previous) {
      if (auto kept = state.format.write(paths.backup, *previous); !kept) {
        return fail(fill_text(texts.cannot_keep_backup, {{"error", kept.error()}}));
      }
    }
  } else if (!state.save_replaces_unreadable && !state_detail::absence(paths.backup)) {
    auto backup = state.format.read(paths.backup);
    if (!backup) {
      return fail(fill_text(texts.save_refused, {{"path", path_text(paths.backup)}, {"error", backup.error().text}}));
    }
  }
  if (auto written = state.format.write(paths.active, document); !written) {
    return fail(fill_text(texts.cannot_save, {{"error", written.error()}}));
  }
  return {};
}

}  // namespace tolvar
