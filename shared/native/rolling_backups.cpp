/*
 * Keeps a limited set of time-stamped copies of one file in a folder. Both makers return an empty
 * outcome for a missing source, then create the folder, write the new backup and prune the oldest
 * ones. The checked maker also turns away a source that has a problem, and can hard-link the
 * newest backup instead of copying when nothing has changed. Everything rests on one listing,
 * sorted oldest first by modified time and then by name: pruning reads it from the front, while
 * the search for the newest or newest good backup starts at the back.
 */
#include "native/rolling_backups.h"

#include "native/message_text.h"
#include "native/utf8.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <system_error>
#include <vector>

namespace tolvar {
namespace fs = std::filesystem;

// The stamp is local time to the second, so 09:05:07 ends it with "_090507", and two calls within
// the same second produce the same name.
std::string backup_file_name(const RollingBackups& backups, std::chrono::system_clock::time_point now) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  ::localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  return backups.prefix + stamp + backups.extension;
}

bool counts_as_backup_name(const RollingBackups& backups, std::string_view name) {
  return name.starts_with(backups.prefix) && name.ends_with(backups.extension) &&
         name.size() >= backups.prefix.size() && is_valid_utf8(name);
}

namespace {

struct BackupFile {
  fs::path path;
  std::string name;
  fs::file_time_type modified;
};

// The backup files of the folder in listing order; an entry that cannot be read
// ends the listing there.
Result<std::vector<BackupFile>> list_backups(const RollingBackups& backups) {
  std::error_code ec;
  fs::directory_iterator it(backups.folder, ec);
  if (ec) return fail(fill_text(backups.cannot_list, {{"error", ec.message()}}));
  std::vector<BackupFile> found;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;  // an entry that cannot be read ends the listing there
    const std::string name = it->path().filename().string();
    if (!counts_as_backup_name(backups, name)) continue;
    std::error_code kind_ec;
    // symlink_status looks at the entry itself, so a symbolic link with a matching name is neither
    // listed nor pruned.
    if (!fs::is_regular_file(it->symlink_status(kind_ec)) || kind_ec) continue;
    std::error_code time_ec;
    fs::file_time_type modified = fs::last_write_time(it->path(), time_ec);
    // A file whose time cannot be read is dated 1970, which places it among the oldest and so
    // among the first to be pruned.
    if (time_ec) modified = fs::file_time_type::clock::from_sys(std::chrono::system_clock::time_point{});
    found.push_back({it->path(), name, modified});
  }
  // Hard-linked backups share one modified time, and copies of an unchanged source carry equal
  // ones, so the name with its stamp often decides the order.
  std::sort(found.begin(), found.end(), [](const BackupFile& a, const BackupFile& b) {
    if (a.modified != b.modified) return a.modified < b.modified;
    return a.name < b.name;
  });
  return found;
}

// Deletes from the oldest end until the count fits: with 12 files found and a limit of 10, two go.
// The first deletion that fails ends the run with an error, leaving the remaining files in place.
Status prune(const RollingBackups& backups, const std::string& keep) {
  auto listed = list_backups(backups);
  if (!listed) return fail(listed.error());
  const std::vector<BackupFile>& found = *listed;
  if (found.size() <= backups.keep) return {};
  std::size_t excess = found.size() - backups.keep;
  for (const BackupFile& backup : found) {
    if (excess == 0) break;
    // The backup just made carries its source's time, which may be older than that of other
    // backups, so it could otherwise be deleted at once. Skipping it does not lower the excess;
    // the next oldest goes instead.
    if (backup.name == keep) continue;
    std::error_code remove_ec;
    fs::remove(backup.path, remove_ec);
    if (remove_ec) {
      return fail(fill_text(backups.cannot_delete, {{"path", backup.path.string()}, {"error", remove_ec.message()}}));
    }
    --excess;
  }
  return {};
}

// Whether two files hold the same bytes.
bool same_bytes(const fs::path& a, const fs::path& b) {
  std::ifstream left(a, std::ios::binary);
  std::ifstream right(b, std::ios::binary);
  if (!left || !right) return false;
  std::vector<char> x(1 << 16), y(1 << 16);
  while (true) {
    left.read(x.data(), static_cast<std::streamsize>(x.size()));
    right.read(y.data(), static_cast<std::streamsize>(y.size()));
    const std::streamsize n = left.gcount();
    if (n != right.gcount()) return false;
    // Zero bytes on both sides means equality only when both reached their end; a read error also
    // yields zero bytes and counts as a difference.
    if (n == 0) return left.eof() && right.eof();
    if (!std::equal(x.begin(), x.begin() + n, y.begin())) return false;
  }
}

// The newest backup when `source` is unchanged since it was made: same size, same
// last-modified time, same bytes.
std::optional<fs::path> unchanged_backup(const fs::path& source, const RollingBackups& backups) {
  auto listed = list_backups(backups);
  // A listing that fails is not an error here: the caller just makes a full copy.
  if (!listed || listed->empty()) return std::nullopt;
  const fs::path newest = listed->back().path;
  std::error_code ec;
  const auto source_size = fs::file_size(source, ec);
  // The cheap comparisons come first, so the contents are read only when size and time agree. The
  // last ec test covers the call on the backup, whose error value must not pass for a match.
  if (ec || fs::file_size(newest, ec) != source_size || ec) return std::nullopt;
  const auto source_time = fs::last_write_time(source, ec);
  if (ec || fs::last_write_time(newest, ec) != source_time || ec) return std::nullopt;
  if (!same_bytes(source, newest)) return std::nullopt;
  return newest;
}

Status copy_to_backup(const fs::path& source, const fs::path& target, const RollingBackups& backups) {
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail(fill_text(backups.cannot_copy, {{"error", ec.message()}}));
  // Backups of an unchanged source carry its time, not the time they were made.
  const auto modified = fs::last_write_time(source, ec);
  // A copy left with its own time would fail the time comparison in unchanged_backup and could not
  // be linked to later.
  if (!ec) fs::last_write_time(target, modified, ec);
  if (ec) return fail(fill_text(backups.cannot_copy, {{"error", ec.message()}}));
  return {};
}

}  // namespace

// A listing that fails gives an empty vector, the same as a folder without backups.
std::vector<fs::path> backups_newest_first(const RollingBackups& backups) {
  std::vector<fs::path> paths;
  auto listed = list_backups(backups);
  if (!listed) return paths;
  for (auto it = listed->rbegin(); it != listed->rend(); ++it) paths.push_back(it->path);
  return paths;
}

std::optional<fs::path> newest_good_backup(const RollingBackups& backups) {
  for (const fs::path& path : backups_newest_first(backups)) {
    // Checks run one at a time from the newest and stop at the first file without a problem; when
    // no check is set, the newest backup is taken as it is.
    if (!backups.problem || !backups.problem(path)) return path;
  }
  return std::nullopt;
}

Result<BackupOutcome> make_checked_backup(const fs::path& source, const RollingBackups& backups,
                                          std::chrono::system_clock::time_point now) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return BackupOutcome{};
  if (backups.problem) {
    // Leaves before the folder is touched or anything is pruned, so a damaged source cannot push
    // out older good backups.
    if (auto problem = backups.problem(source)) return BackupOutcome{std::nullopt, std::move(problem)};
  }

  fs::create_directories(backups.folder, ec);
  if (ec) return fail(fill_text(backups.cannot_create_folder, {{"error", ec.message()}}));

  const std::string name = backup_file_name(backups, now);
  const fs::path target = backups.folder / name;
  const std::optional<fs::path> unchanged =
      backups.link_unchanged ? unchanged_backup(source, backups) : std::nullopt;
  if (unchanged && unchanged->filename() == target.filename()) {
    // A second start within the same second: the backup of that name already holds it.
  } else {
    // A file already of this name may be a link shared with other backups: it is
    // replaced, never written into.
    fs::remove(target, ec);
    if (ec) return fail(fill_text(backups.cannot_copy, {{"error", ec.message()}}));
    bool linked = false;
    if (unchanged) {
      fs::create_hard_link(*unchanged, target, ec);
      // A link that cannot be made, for instance on a file system without hard links, is not an
      // error: the copy below takes over.
      linked = !ec;
    }
    if (!linked) {
      if (auto copied = copy_to_backup(source, target, backups); !copied) return fail(copied.error());
    }
  }

  // Reached only once the new backup stands, so a failed copy prunes nothing.
  if (auto pruned = prune(backups, name); !pruned) return fail(pruned.error());
  return BackupOutcome{name, std::nullopt};
}

// The plain variant: it neither checks the source nor links to an earlier backup, so each
// successful run with an existing source makes a full copy. An empty optional means there was no
// source to back up.
Result<std::optional<std::string>> make_rolling_backup(const fs::path& source, const RollingBackups& backups,
                                                       std::chrono::system_clock::time_point now) {
  std::error_code ec;
  const fs::file_status status = fs::status(source, ec);
  if (ec || !fs::exists(status)) return std::optional<std::string>{};

  fs::create_directories(backups.folder, ec);
  if (ec) return fail(fill_text(backups.cannot_create_folder, {{"error", ec.message()}}));

  const std::string name = backup_file_name(backups, now);
  const fs::path target = backups.folder / name;
  if (auto copied = copy_to_backup(source, target, backups); !copied) return fail(copied.error());

  if (auto pruned = prune(backups, name); !pruned) return fail(pruned.error());
  return std::optional<std::string>(name);
}

}  // namespace tolvar
