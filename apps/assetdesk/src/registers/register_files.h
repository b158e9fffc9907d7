#pragma once
// What the register commands share: file names from paths, the clients-folder check,
// reading a register's text as JSON, the few fields the native side reads, and the
// backup lookup.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace assetdesk {

// The last component of `path`; "Cannot determine filename." when it has none (empty,
// ".", "..", a trailing separator) or it is not valid UTF-8.
tolvar::Result<std::filesystem::path> file_name_of(const std::filesystem::path& path);

// None for blank text, text that is not UTF-8, or anything the strict reader refuses.
std::optional<tolvar::Json> parse_json_text(std::string_view text);

// The company name: the settings' non-empty `companyName`, else the top-level one,
// else "" (camelCase keys first, snake_case when absent).
std::string read_company_name(const tolvar::Json& document);
// The year-end month: the settings' `financialYearEnd`, else the top-level
// `fyEndMonth`, each only when a non-negative whole number.
std::optional<std::uint64_t> read_fy_end_month(const tolvar::Json& document);

// The backup of a register file name, when it exists and parses as JSON.
std::optional<std::filesystem::path> find_register_backup(const tolvar::shell::Context& ctx,
                                                          const std::filesystem::path& file_name);

// The backup of a register file name as a register (a JSON object), when it reads.
// Neither this nor `was_removed` creates the backups folder.
std::optional<tolvar::Json> read_backup_register(const tolvar::shell::Context& ctx, const std::string& file_name);

// A register removed in the program leaves its backup and a mark beside it
// ("<file name>.removed" in the backups folder), so that its backup is not taken for
// a register whose file was lost. Creating or restoring a register of that name
// clears the mark.
tolvar::Status mark_removed(const tolvar::shell::Context& ctx, const std::filesystem::path& file_name);
bool was_removed(const tolvar::shell::Context& ctx, const std::string& file_name);
void clear_removed(const tolvar::shell::Context& ctx, const std::filesystem::path& file_name);

// Checks that `path` (which must exist) lies inside the clients folder once both
// are made canonical, and answers its canonical form. "Cannot resolve clients
// directory: …", "Cannot resolve register path: …", "Register path is outside the
// clients directory."
tolvar::Result<std::filesystem::path> ensure_inside_clients(const tolvar::shell::Context& ctx,
                                                            const std::filesystem::path& path);

// The same check for a file that may be missing: its folder must exist and lie
// inside the clients folder; answers the canonical folder joined with the file name
// (the file itself canonical when it exists).
tolvar::Result<std::filesystem::path> resolve_inside_clients(const tolvar::shell::Context& ctx,
                                                             const std::filesystem::path& path);

// Object members by camelCase key, else snake_case key when the first is absent.
const tolvar::Json* member(const tolvar::Json& object, std::string_view camel, std::string_view snake);

}  // namespace assetdesk
