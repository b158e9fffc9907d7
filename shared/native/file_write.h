#pragma once
// The three routines every file the native side writes goes through. Each returns
// nothing or one error sentence; none retries, and the first failure ends the write.
// The sentences carry the system's error text but never the path.

#include "json_writer.h"
#include "result.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace tolvar {

// "state.json" -> "state.tmp"; "state" -> "state.tmp". Always in the target's folder.
std::filesystem::path temp_path_for(const std::filesystem::path& target);

// Removes the temporary sibling that a write of `target` left when it was cut off (a
// crash, a power cut). It holds that temporary file's lock, so a write of this process
// in progress is never disturbed, and looks before removing, so a read-only folder
// without a leftover answers nothing. The error is the system's for a leftover that
// cannot be removed (a read-only folder, a folder of that name that is not empty), or
// EINVAL for a path holding a control character.
Result<void, std::error_code> remove_stale_temp_for(const std::filesystem::path& target);

// Every leftover temporary file in `folder` of a file ending in `extension` (".json":
// each regular "<stem>.tmp", as `remove_stale_temp_for` of "<stem>.json" would remove
// it). Best effort: what cannot be listed or removed stays, and a load goes on.
void sweep_stale_temps(const std::filesystem::path& folder, std::string_view extension);

// Writes the pretty JSON of `value` so the target is always either the old file or
// the complete new one: temp sibling (owner-only), flush, rename over the target,
// flush the folder. On failure before the rename the target is untouched, and the
// temporary file is removed (one the write could not open, such as a folder of that
// name, is left alone), so a full disk gets its space back. Writes
// through one temporary sibling wait for each other, from whichever thread of this
// process they come, so callers need no lock of their own to keep them apart.
Status write_json_atomically(const std::filesystem::path& target, const Json& value);

// Same steps for text that is already serialised (callers that build their own JSON).
Status write_bytes_atomically(const std::filesystem::path& target, std::string_view bytes);

// Same steps for text written piece by piece, so that a file larger than the memory
// a caller may hold at once can be written: `produce` is called once with a writer of
// the next piece into the temporary sibling, and answers its own first error or the
// writer's. Any error (or exception) from `produce` leaves the target untouched and
// the temporary file removed; after it succeeds the file is flushed and renamed over
// the target as above.
using PieceWriter = std::function<Status(std::string_view piece)>;
Status write_pieces_atomically(const std::filesystem::path& target,
                               const std::function<Status(const PieceWriter& write)>& produce);
// The start of the temporary names an export writes beside its target.
inline constexpr std::string_view kExportTempPrefix = ".tolvar-export-";
// An export's temporary file this old was left by a write that was cut off.
inline constexpr std::chrono::seconds kStaleExportTempAge{3600};

// An export: creates the folder chain, then replaces the target in one step, so it
// is always either the old file or the complete new one: a temporary file with a
// fresh name beside it (".tolvar-export-" and six random characters), flushed and
// renamed over it. A failure removes that temporary file and leaves the target as it
// was (a full disk never destroys the file the user already had). Temporary files of
// exports into that folder older than kStaleExportTempAge (left by a write that was
// cut off) are swept first. The replacement
// keeps the old file's permissions; a link is written through to its file. What a
// rename cannot replace (a device, a pipe) is written where it stands.
Status write_file_creating_dirs(const std::filesystem::path& target, std::string_view bytes);

// Appends `bytes` to the file (made, private, when absent) in one write on a
// descriptor opened for appending, so that lines appended by several processes at
// once never interleave.
Status append_to_file(const std::filesystem::path& target, std::string_view bytes);

// UTF-8 text with a byte-order mark (not doubled when the text already has one).
Status write_text_with_bom(const std::filesystem::path& target, std::string_view text);

}  // namespace tolvar
