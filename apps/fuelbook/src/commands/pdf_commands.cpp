/*
 * Hands a picked PDF to the page, and files a copy of it as evidence for the active company.
 * Filing holds the storage lock while it checks the company, prepares the folders, copies and
 * hashes the source in one pass, and only then gives the copy its final name. That name comes from
 * the content, so a name already taken should mean the same bytes, and this is verified. The
 * temporary copy belongs to an object whose destructor removes it, which covers the early returns
 * as well as success.
 */
#include "commands/pdf_commands.h"

#include "commands/returned_pdf.h"
#include "native/fd_io.h"
#include "native/folder_write.h"
#include "native/json_reader.h"
#include "native/no_follow_files.h"
#include "native/sha256.h"
#include "native/utf8.h"
#include "native/white_space.h"
#include "storage/company_paths.h"
#include "storage/state_files.h"
#include "storage/storage_lock.h"
#include "storage/workspace.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;

namespace {

std::string system_text(int err) { return std::strerror(err); }

// The expected hash: 64 hexadecimal digits after trimming, in lower case.
tolvar::Result<std::string> expected_pdf_digest(const std::string& text) {
  std::string digest = tolvar::trim_unicode_white_space(text);
  // The parameter is unsigned char because isxdigit and tolower are undefined for negative values
  // other than EOF, which a plain char can hold for non-ASCII bytes.
  const bool hex = digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](unsigned char c) {
                     return std::isxdigit(c) != 0;
                   });
  if (!hex) return fail("Expected PDF SHA-256 must contain exactly 64 hexadecimal characters.");
  // The result is later compared with the computed hash as plain text, so differences in letter
  // case have to go first.
  std::transform(digest.begin(), digest.end(), digest.begin(), [](unsigned char c) { return std::tolower(c); });
  return digest;
}

// The active company's id, checked against the stored workspace.
tolvar::Status require_active_company(const fs::path& data_dir, const std::string& id) {
  // Failures to read, parse or validate the workspace share this opening. The two refusals further
  // down have their own sentences, since by then the workspace is known to be readable.
  const auto refused = [](const std::string& why) {
    return fail("Cannot verify the active company before storing evidence: " + why);
  };
  auto value = read_state_json(data_dir / kWorkspaceFile);
  if (!value) return refused(value.error());
  auto workspace = workspace_from_json(*value);
  if (!workspace) return refused(workspace.error());
  auto validated = validate_workspace(std::move(workspace).value());
  if (!validated) return refused(validated.error());
  const auto& entities = validated->workspace.entities;
  const bool listed = std::any_of(entities.begin(), entities.end(), [&](const auto& e) { return e.id == id; });
  if (!listed) return fail("Cannot store returned PDF evidence: that company is not in the current workspace.");
  // Tested after the listing, so a company that is absent altogether is reported as such and not
  // merely as inactive.
  if (validated->workspace.active_entity_id != id) {
    return fail("Cannot store returned PDF evidence: that company is not the active company.");
  }
  return {};
}

// A temporary file created in the evidence folder, removed when dropped unless kept.
class IncomingCopy {
 public:
  IncomingCopy(const tolvar::OpenFolder& folder, std::string name, tolvar::OpenFile file)
      : folder_(folder), name_(std::move(name)), file_(std::move(file)) {}
  // Removes the temporary name in every case; there is no switch to keep it. Filed bytes survive
  // because they have gained a second name through a link. The file is closed first, since some
  // systems will not delete an open file. After a successful copy this is the second close.
  ~IncomingCopy() {
    (void)file_.close();
    (void)tolvar::remove_in_folder(folder_, name_);
  }
  // A copy of this object would be a second owner and would remove the same name again.
  IncomingCopy(const IncomingCopy&) = delete;
  IncomingCopy& operator=(const IncomingCopy&) = delete;
  int fd() const { return file_.fd(); }
  const std::string& name() const { return name_; }
  int close() { return file_.close(); }

 private:
  // Borrowed, so the open folder must outlive this object. In the storing function the folder is
  // declared before the copy and is therefore destroyed after it.
  const tolvar::OpenFolder& folder_;
  std::string name_;
  tolvar::OpenFile file_;
};

tolvar::Result<std::unique_ptr<IncomingCopy>> reserve_incoming(const tolvar::OpenFolder& folder,
                                                               const tolvar::Clock& clock) {
  const auto since_epoch = clock.now().time_since_epoch();
  // A clock set before 1970 counts as 0, which keeps a minus sign out of the file name.
  const long long nanos =
      since_epoch.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The clock is read once, so only the last number changes between tries: process 4321 at time
    // 0 tries ".incoming-4321-0-0.tmp", then ".incoming-4321-0-1.tmp".
    const std::string name = ".incoming-" + std::to_string(tolvar::process_id()) + "-" + std::to_string(nanos) + "-" +
                             std::to_string(attempt) + ".tmp";
    auto created = tolvar::create_in_folder(folder, name, 0644);
    if (created) return std::make_unique<IncomingCopy>(folder, name, std::move(created).value());
    // Only a name already in use leads to another try; any other error would most likely repeat,
    // so it ends the loop at once.
    if (created.error() != EEXIST) return fail("Cannot create a temporary managed-evidence file: " + system_text(created.error()));
  }
  return fail("Cannot reserve a unique temporary managed-evidence file.");
}

// Both values are taken from the blocks as they are copied, so they describe the bytes written and
// not an earlier look at the source.
struct Copied {
  std::string sha256;
  std::uint64_t size = 0;
};

// Copies the source into the temporary file in blocks, hashing as it goes.
tolvar::Result<Copied> copy_and_hash(const PdfSource& source, IncomingCopy& copy) {
  tolvar::Sha256Stream digest;
  std::string block(kPdfBlockBytes, '\0');
  std::string first;
  std::uint64_t total = 0;
  for (;;) {
    const long n = tolvar::read_some(source.fd(), block.data(), block.size());
    if (n < 0) return fail("Cannot read the selected PDF: " + system_text(errno));
    if (n == 0) break;
    const std::string_view piece(block.data(), static_cast<std::size_t>(n));
    // Tested before the addition, because an unsigned sum would wrap round to a small number and
    // slip under the limit below.
    if (total > UINT64_MAX - static_cast<std::uint64_t>(n)) return fail("Selected PDF size overflowed.");
    total += static_cast<std::uint64_t>(n);
    // Checked for each block before it is written, so a source that keeps growing cannot put more
    // than the limit on disk.
    if (total > kPdfImportLimit) return fail("The selected PDF is larger than the 25 MiB import limit.");
    // A read may return fewer bytes than asked for, so the signature is gathered across blocks:
    // reads of 2 and then 100 bytes contribute 2 and 3.
    if (first.size() < 5) first.append(piece.substr(0, 5 - first.size()));
    digest.add(piece);
    if (const int err = tolvar::write_all(copy.fd(), piece); err != 0) {
      return fail("Cannot write managed PDF evidence: " + system_text(err));
    }
  }
  if (auto size = check_pdf_size(total); !size) return fail(size.error());
  if (auto signature = check_pdf_signature(first); !signature) return fail(signature.error());
  // Catches a source that grew or shrank during the copy. An edit that keeps the length passes
  // here and is left to the caller's hash comparison.
  if (total != source.size()) return fail("The selected PDF changed while it was being copied. Select it again.");
  // Flushed and closed before the caller links the file, so the final name is not given to data
  // that failed to reach the disk. Close is checked as well, because some file systems report a
  // late write error only there.
  if (const int err = tolvar::flush_to_disk(copy.fd()); err != 0) {
    return fail("Cannot flush managed PDF evidence safely: " + system_text(err));
  }
  if (const int err = copy.close(); err != 0) return fail("Cannot flush managed PDF evidence safely: " + system_text(err));
  return Copied{digest.fingerprint(), total};
}

}  // namespace

tolvar::Result<tolvar::shell::ReplyBytes> read_returned_weekly_sheet_pdf(tolvar::shell::Context&,
                                                                       const std::string& source_path) {
  try {
    auto bytes = read_returned_pdf(source_path);
    if (!bytes) return fail(std::move(bytes).error());
    return tolvar::shell::ReplyBytes{std::move(*bytes)};
  } catch (const std::exception&) {
    return fail("The selected PDF reader stopped unexpectedly.");
  }
}

tolvar::Result<tolvar::OrderedJson> store_returned_weekly_sheet_pdf(tolvar::shell::Context& ctx,
                                                                    const std::string& entity_id,
                                                                    const std::string& source_path,
                                                                    const std::string& expected_sha256) {
  auto data_dir = ctx.app_data_dir();
  if (!data_dir) return fail(std::move(data_dir).error());
  // Declared outside the try block, so the lock is released last, after the temporary file has
  // been removed and the folder closed, even when an exception unwinds the block.
  auto lock = acquire_storage_lock(ctx, *data_dir);
  if (!lock) return fail(std::move(lock).error());
  try {
    auto id = validate_entity_id(entity_id);
    if (!id) return fail(std::move(id).error());
    if (auto active = require_active_company(*data_dir, *id); !active) return fail(active.error());

    const fs::path entities = *data_dir / kEntitiesFolder;
    const fs::path company = entities / *id;
    const fs::path evidence = company / kEvidenceFolder;
    // Parents come before children, since a folder can only be made inside one that exists.
    for (const fs::path& folder : {entities, company, evidence}) {
      if (auto made = ensure_evidence_dir(folder); !made) return fail(made.error());
    }
    auto expected = expected_pdf_digest(expected_sha256);
    if (!expected) return fail(std::move(expected).error());
    // Used only in the reply; the stored name does not depend on it. A path ending in a separator,
    // such as "sheets/", has no filename and is refused.
    const std::string original = tolvar::utf8_lossy(fs::path(source_path).filename().string());
    if (original.empty()) return fail("Cannot determine the selected PDF filename.");

    // The evidence folder held open, reached without following a link: every step
    // below is made inside it.
    auto folder = tolvar::open_folder_chain(*data_dir, {std::string(kEntitiesFolder), *id, std::string(kEvidenceFolder)},
                                            false);
    if (!folder) {
      // Despite its name this also covers system errors. Both carry a system text worth showing,
      // while the remaining kinds get the fixed sentence.
      const bool missing = folder.error().kind == tolvar::FolderOpenFailure::Kind::kMissing ||
                           folder.error().kind == tolvar::FolderOpenFailure::Kind::kSystem;
      return fail(missing ? "Cannot inspect the managed evidence folder: " + folder.error().text
                          : std::string("The managed evidence folder is not a regular directory; no PDF was copied."));
    }
    auto source = open_returned_pdf(source_path);
    if (!source) return fail(std::move(source).error());

    auto incoming = reserve_incoming(*folder, ctx.clock());
    if (!incoming) return fail(std::move(incoming).error());
    auto copied = copy_and_hash(*source, **incoming);
    if (!copied) return fail(std::move(copied).error());
    // Compared before linking, so bytes that differ from the expected ones never appear under a
    // managed name.
    if (copied->sha256 != *expected) {
      return fail("The selected PDF changed after review. Select it again before importing.");
    }

    const std::string managed = "returned-weekly-sheet-" + copied->sha256 + ".pdf";
    bool already_existed = false;
    // Linking fails when the name is taken, where a rename could silently replace the file. That
    // failure is how an earlier import of the same PDF is noticed.
    if (const int err = tolvar::link_in_folder(*folder, (*incoming)->name(), managed); err != 0) {
      if (err != EEXIST) return fail("Cannot finalize managed PDF evidence safely: " + system_text(err));
      auto existing = verify_managed_pdf(*folder, managed);
      if (!existing) return fail(std::move(existing).error());
      // The existing file is hashed again and not accepted on its name alone, so a damaged copy is
      // reported and left as it is.
      if (existing->sha256 != copied->sha256 || existing->size != copied->size) {
        return fail("Existing managed PDF evidence failed its integrity check; nothing was overwritten.");
      }
      already_existed = true;
    } else {
      (void)tolvar::flush_to_disk(folder->fd());
    }
    incoming->reset();  // the temporary name goes; the managed name keeps the bytes

    tolvar::OrderedJson reply = tolvar::OrderedJson::object();
    reply["originalFilename"] = original;
    reply["managedPath"] = tolvar::path_text(evidence / managed);
    reply["sha256"] = copied->sha256;
    reply["sizeBytes"] = copied->size;
    reply["alreadyExisted"] = already_existed;
    return reply;
  } catch (const std::bad_alloc&) {
    return fail("The managed PDF copy stopped unexpectedly.");
  }
}

}  // namespace fuelbook
