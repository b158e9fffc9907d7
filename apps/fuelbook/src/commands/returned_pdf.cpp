/*
 * Admits a picked PDF or a managed copy and reads it in bounded steps. The source path passes
 * name, type and size checks on its metadata, is opened, and has its size checked again;
 * read_returned_pdf then reads to the end and checks the real byte count and the signature. The
 * managed copy takes a similar path inside an already open folder, but it is hashed block by block
 * and not held whole in memory.
 */
#include "commands/returned_pdf.h"

#include "native/sha256.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace fuelbook {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotRegular = "The selected PDF path is not a regular file.";

// Lower-cases byte by byte; the lambda takes unsigned char because std::tolower is undefined for
// most negative char values.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

tolvar::Status check_pdf_size(std::uint64_t bytes) {
  if (bytes == 0) return tolvar::fail("The selected PDF is empty.");
  if (bytes > kPdfImportLimit) return tolvar::fail("The selected PDF is larger than the 25 MiB import limit.");
  return {};
}

tolvar::Status check_pdf_signature(std::string_view first_bytes) {
  if (first_bytes.substr(0, 5) != "%PDF-") return tolvar::fail("The selected file does not have a valid PDF signature.");
  return {};
}

tolvar::Result<PdfSource> open_returned_pdf(const std::string& source_path) {
  const fs::path path(source_path);
  // The extension includes its dot, so "Week1.PDF" gives ".pdf", while a file named just ".pdf"
  // has no extension and is refused.
  if (lower(path.extension().string()) != ".pdf") {
    return tolvar::fail("Choose a PDF file for the returned weekly-sheet import.");
  }
  auto facts = tolvar::path_facts(path);
  if (!facts) return tolvar::fail("Cannot inspect the selected PDF: " + facts.error());
  // A missing file comes back as a kind and not as an error, so the system's own wording is
  // fetched for it.
  if (facts->kind == tolvar::EntryKind::kMissing) {
    return tolvar::fail(std::string("Cannot inspect the selected PDF: ") + std::strerror(ENOENT));
  }
  if (facts->kind != tolvar::EntryKind::kFile) return tolvar::fail(std::string(kNotRegular));
  if (auto size = check_pdf_size(facts->size); !size) return tolvar::fail(size.error());
  // The check above holds at the open: a link put in its place is refused here, and a
  // pipe is not waited on.
  auto opened = tolvar::open_regular_for_reading(path);
  if (!opened) {
    if (opened.error().kind == tolvar::OpenRegularFailure::Kind::kSystem) {
      return tolvar::fail("Cannot read the selected PDF: " + opened.error().text);
    }
    return tolvar::fail(std::string(kNotRegular));
  }
  PdfSource source(std::move(opened).value());
  // The first size came from the path and this one from the opened file; the two differ if the
  // file changed in between.
  if (auto size = check_pdf_size(source.size()); !size) return tolvar::fail(size.error());
  return source;
}

tolvar::Result<std::string> read_returned_pdf(const std::string& source_path) {
  auto source = open_returned_pdf(source_path);
  if (!source) return tolvar::fail(std::move(source).error());
  // Sized from the metadata; a file that grew is read to one byte past the limit.
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), kPdfImportLimit) + 1), '\0');
  std::size_t total = 0;
  for (;;) {
    // A read into no space would return 0 and look like the end of the file, so a full buffer is
    // enlarged first. An unchanged 1000-byte file fills 1000 of its 1001 bytes and ends without a
    // resize.
    if (total == bytes.size()) {
      if (total > kPdfImportLimit) break;
      bytes.resize(std::min<std::size_t>(bytes.size() * 2, kPdfImportLimit + 1));
    }
    const long n = tolvar::read_some(source->fd(), bytes.data() + total, bytes.size() - total);
    if (n < 0) return tolvar::fail(std::string("Cannot read the selected PDF: ") + std::strerror(errno));
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  bytes.resize(total);
  // Judges the bytes actually read, since the file may have shrunk to nothing or grown after the
  // open; one byte past the limit is enough to refuse it.
  if (auto size = check_pdf_size(total); !size) return tolvar::fail(size.error());
  if (auto signature = check_pdf_signature(bytes); !signature) return tolvar::fail(signature.error());
  return bytes;
}

tolvar::Result<ManagedPdfDigest> verify_managed_pdf(const tolvar::OpenFolder& folder, const std::string& name) {
  auto facts = tolvar::entry_facts(folder, name);
  if (!facts) return tolvar::fail("Cannot inspect managed PDF evidence: " + facts.error());
  if (facts->kind == tolvar::EntryKind::kMissing) {
    return tolvar::fail(std::string("Cannot inspect managed PDF evidence: ") + std::strerror(ENOENT));
  }
  if (facts->kind != tolvar::EntryKind::kFile) {
    return tolvar::fail("Existing managed PDF evidence is not a regular file; nothing was overwritten.");
  }
  auto opened = tolvar::open_regular_in_folder(folder, name);
  if (!opened) {
    if (opened.error().kind == tolvar::OpenRegularFailure::Kind::kSystem) {
      return tolvar::fail("Cannot read managed PDF evidence: " + opened.error().text);
    }
    return tolvar::fail("Existing managed PDF evidence is not a regular file; nothing was overwritten.");
  }
  tolvar::Sha256Stream digest;
  std::string block(kPdfBlockBytes, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const long n = tolvar::read_some(opened->file.fd(), block.data(), block.size());
    if (n < 0) return tolvar::fail(std::string("Cannot read managed PDF evidence: ") + std::strerror(errno));
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    // The limit applies to the running total, so an oversized copy is given up in the block that
    // passes it.
    if (total > kPdfImportLimit) return tolvar::fail("Managed PDF evidence exceeds the supported size limit.");
    digest.add(std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  return ManagedPdfDigest{digest.fingerprint(), total};
}

}  // namespace fuelbook
