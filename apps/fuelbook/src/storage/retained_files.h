#pragma once
// A company's retained files: every file below its folder except the top-level
// `document.json` (managed evidence PDFs, the document's `.bak` and `.corrupt`
// copies, anything else left there). They are listed with their SHA-256 and size
// before a company is removed, embedded in its Excel backup, and checked again by
// the removal. Folders are walked as opened, never through a link.

#include "native/json_writer.h"
#include "native/result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuelbook {

inline constexpr std::size_t kMaxRetainedDepth = 8;          // folders below the company folder
inline constexpr std::size_t kMaxRetainedFiles = 10000;
inline constexpr std::uint64_t kRetainedBytesLimit = 62914560;  // 60 MiB, one file and all together
inline constexpr std::size_t kRetainedReadBlock = 65536;

struct RetainedFile {
  std::string relative_path;  // components joined with "/"
  std::string mime_type;
  std::string sha256;  // 64 lower-case hexadecimal digits
  std::uint64_t size_bytes = 0;

  bool operator==(const RetainedFile&) const = default;
};

struct FileDigest {
  std::string sha256;
  std::uint64_t size_bytes = 0;
};

// The MIME type by the last component's extension (lower-cased): pdf, json/bak/corrupt,
// html; anything else "application/octet-stream".
std::string retained_mime_type(std::string_view file_name);

// The file's SHA-256 and byte count, read in 64 KiB blocks without following a link;
// a file above 60 MiB is refused with the retention limit sentence.
tolvar::Result<FileDigest> inspect_retained_file(const std::filesystem::path& path);

// Every retained file of the company folder, sorted by relative path (byte order).
tolvar::Result<std::vector<RetainedFile>> inventory_company_files(const std::filesystem::path& company_dir);

// The checked id of a client company of the durable workspace while client data is
// open (no sample demo), for a retention export.
tolvar::Result<std::string> verify_company_for_retention(const std::filesystem::path& workspace_file,
                                                         std::string_view entity_id);

// The whole bytes of one retained file, its path checked component by component
// (no link, no escape, no top-level document.json) and its bytes checked against a
// streamed digest taken just before.
tolvar::Result<std::string> read_retained_file(const std::filesystem::path& company_dir,
                                               std::string_view relative_path);

// The list reply: [{relativePath, mimeType, sha256, sizeBytes}].
tolvar::OrderedJson retained_files_json(const std::vector<RetainedFile>& files);

}  // namespace fuelbook
