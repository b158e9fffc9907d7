#pragma once
// A returned weekly sheet as a PDF the user picked: the checks both PDF commands make
// of the source, reading it without following a link, and verifying a managed copy.

#include "native/folder_write.h"
#include "native/no_follow_files.h"
#include "native/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuelbook {

// The largest PDF imported: 25 MiB; a file of exactly this size is accepted.
inline constexpr std::uint64_t kPdfImportLimit = 26214400;
inline constexpr std::size_t kPdfBlockBytes = 65536;

// The source opened for reading, checked at the open: a ".pdf" name (any case), a
// regular file (a link at the name is refused, not followed), not empty, not above
// the limit. Closed when dropped.
class PdfSource {
 public:
  explicit PdfSource(tolvar::OpenRegular opened) : opened_(std::move(opened)) {}
  int fd() const { return opened_.file.fd(); }
  // The size the file had when it was opened.
  std::uint64_t size() const { return opened_.size; }

 private:
  tolvar::OpenRegular opened_;
};

tolvar::Result<PdfSource> open_returned_pdf(const std::string& source_path);

// "The selected PDF is empty." / "… larger than the 25 MiB import limit." for a
// count of bytes, or nothing.
tolvar::Status check_pdf_size(std::uint64_t bytes);
// The first bytes must be "%PDF-".
tolvar::Status check_pdf_signature(std::string_view first_bytes);

// The whole file (never more than the limit and one byte), size and signature checked.
tolvar::Result<std::string> read_returned_pdf(const std::string& source_path);

struct ManagedPdfDigest {
  std::string sha256;
  std::uint64_t size = 0;
};

// The SHA-256 and size of the managed copy `name` in the open evidence folder, read
// without following a link.
tolvar::Result<ManagedPdfDigest> verify_managed_pdf(const tolvar::OpenFolder& folder, const std::string& name);

}  // namespace fuelbook
