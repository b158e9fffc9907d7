#pragma once
// The lease register file `lease_register.json`: one register holding the leases of
// every company. Commands load it, change the copy and save it within one command.

#include "native/file_map.h"
#include "native/file_read.h"
#include "native/result.h"
#include "records/lease_record.h"

#include <filesystem>
#include <mutex>
#include <string_view>

namespace leasedesk {

// The register, or the default register (schema 1, "Lease Register", no leases)
// when the file does not exist; nothing is written by reading. Errors:
// "Cannot read lease portfolio: …" and "Lease portfolio contains invalid JSON: …".
tolvar::Result<LeasePortfolio> load_lease_portfolio(const std::filesystem::path& data_dir);

// The register file's bytes, read whole into a buffer of its size that nothing clears
// first; none when the file does not exist. Error: "Cannot read lease portfolio: …".
tolvar::Result<std::optional<tolvar::FileBytes>> read_register_bytes(const std::filesystem::path& data_dir);
// The same bytes through a read-only mapping of the file (no copy in fresh memory),
// for a reader that holds them only while it reads: the register is always replaced
// by renaming a new file over it, never rewritten in place. Error as above.
tolvar::Result<std::optional<tolvar::MappedFile>> map_register_bytes(const std::filesystem::path& data_dir);
// The register from the file's bytes, refused as load_lease_portfolio refuses it.
tolvar::Result<LeasePortfolio> read_register(std::string_view bytes);

// Writes the whole register through the atomic write; its error text unchanged. The
// text is `register_file_text`'s, printed lease by lease (never as one value tree),
// a few leases at a time side by side, and written as it is printed.
tolvar::Status save_lease_portfolio(const std::filesystem::path& data_dir, const LeasePortfolio& portfolio);

// Writes register text made by `register_file_text` through the atomic write; for a
// caller that prints the text itself, to answer running out of memory in its words.
tolvar::Status save_lease_register_text(const std::filesystem::path& data_dir, std::string_view text);

// Held by every command from the moment it loads the register for a change until it
// has saved (or rolled back) that change, so that two changes of the register, from
// the main loop and from worker threads alike, never interleave and lose one of them.
// Lock order: this lock first, then the company-state lock; never the other way.
std::unique_lock<std::mutex> hold_register_for_change();

}  // namespace leasedesk
