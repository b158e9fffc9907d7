#include "commands/returned_pdf.h"

#include "native/sha256.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuelbook {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNotRegular = "The selected PDF path is not a regular file.";

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Reads up to `size` bytes, retrying interrupted reads; -1 with errno on failure.
ssize_t read_some(int fd, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, size);
    if (n >= 0 || errno != EINTR) return n;
  }
}

}  // namespace

PdfSource::~PdfSource() {
  if (fd_ >= 0) ::close(fd_);
}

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
  if (lower(path.extension().string()) != ".pdf") {
    return tolvar::fail("Choose a PDF file for the returned weekly-sheet import.");
  }
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return tolvar::fail(std::string("Cannot inspect the selected PDF: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return tolvar::fail(std::string(kNotRegular));
  if (auto size = check_pdf_size(static_cast<std::uint64_t>(info.st_size)); !size) return tolvar::fail(size.error());
  // The check above holds at the open: a link put in its place is refused here, and a
  // pipe is not waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP) return tolvar::fail(std::string(kNotRegular));
    return tolvar::fail(std::string("Cannot read the selected PDF: ") + std::strerror(errno));
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    const int err = errno;
    ::close(fd);
    return tolvar::fail(std::string("Cannot read the selected PDF: ") + std::strerror(err));
  }
  PdfSource source(fd, static_cast<std::uint64_t>(opened.st_size));
  if (!S_ISREG(opened.st_mode)) return tolvar::fail(std::string(kNotRegular));
  if (auto size = check_pdf_size(source.size()); !size) return tolvar::fail(size.error());
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return source;
}

tolvar::Result<std::string> read_returned_pdf(const std::string& source_path) {
  auto source = open_returned_pdf(source_path);
  if (!source) return tolvar::fail(std::move(source).error());
  // Sized from the metadata; a file that grew is read to one byte past the limit.
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), kPdfImportLimit) + 1), '\0');
  std::size_t total = 0;
  for (;;) {
    if (total == bytes.size()) {
      if (total > kPdfImportLimit) break;
      bytes.resize(std::min<std::size_t>(bytes.size() * 2, kPdfImportLimit + 1));
    }
    const ssize_t n = read_some(source->fd(), bytes.data() + total, bytes.size() - total);
    if (n < 0) return tolvar::fail(std::string("Cannot read the selected PDF: ") + std::strerror(errno));
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  bytes.resize(total);
  if (auto size = check_pdf_size(total); !size) return tolvar::fail(size.error());
  if (auto signature = check_pdf_signature(bytes); !signature) return tolvar::fail(signature.error());
  return bytes;
}

tolvar::Result<ManagedPdfDigest> verify_managed_pdf(int folder_fd, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return tolvar::fail(std::string("Cannot inspect managed PDF evidence: ") + std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) {
    return tolvar::fail("Existing managed PDF evidence is not a regular file; nothing was overwritten.");
  }
  const int fd = ::openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return tolvar::fail(std::string("Cannot read managed PDF evidence: ") + std::strerror(errno));
  tolvar::Sha256Stream digest;
  std::string block(kPdfBlockBytes, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const ssize_t n = read_some(fd, block.data(), block.size());
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return tolvar::fail(std::string("Cannot read managed PDF evidence: ") + std::strerror(err));
    }
    if (n == 0) break;
    total += static_cast<std::uint64_t>(n);
    if (total > kPdfImportLimit) {
      ::close(fd);
      return tolvar::fail("Managed PDF evidence exceeds the supported size limit.");
    }
    digest.add(std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return ManagedPdfDigest{digest.fingerprint(), total};
}

}  // namespace fuelbook
