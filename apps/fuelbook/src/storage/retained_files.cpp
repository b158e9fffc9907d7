/*
 * Lists, fingerprints and reads back the files a company folder holds, so that they can be kept in
 * an Excel backup before the company is removed. The inventory walks the folder recursively,
 * hashing each file under limits on depth, count and total bytes, and one unacceptable entry fails
 * the whole walk. Single files are later read by the relative paths the inventory produced, and
 * each read is checked against a fresh digest. Files are reached through open folder handles and
 * links are refused, so names are resolved against the folder that was opened. A separate check
 * confirms from the workspace on disk that the company may be backed up at all.
 */
#include "storage/retained_files.h"

#include "native/folder_write.h"
#include "native/no_follow_files.h"
#include "native/sha256.h"
#include "native/utf8.h"
#include "storage/company_paths.h"
#include "storage/state_files.h"
#include "storage/workspace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace fuelbook {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Result;

namespace {

// Skipped by the inventory and refused by the reader at the top level of the company folder; a
// file of the same name in a subfolder is treated as an ordinary retained file.
constexpr std::string_view kTopDocument = "document.json";

std::string errno_text(int err) { return std::strerror(err); }

std::string over_limit() {
  return "Company files exceed the 60 MiB Excel-retention limit. The company was not removed.";
}

// Streams an open regular file through SHA-256, counting its bytes.
Result<FileDigest> digest_open_file(int fd, std::string_view read_prefix) {
  tolvar::Sha256Stream digest;
  std::string block(kRetainedReadBlock, '\0');
  std::uint64_t total = 0;
  for (;;) {
    const long n = tolvar::read_some(fd, block.data(), block.size());
    if (n < 0) return fail(std::string(read_prefix) + errno_text(errno));
    if (n == 0) break;
    // Tested by subtraction before adding, because an unsigned sum would wrap round to a small
    // number and slip under the limit.
    if (total > UINT64_MAX - static_cast<std::uint64_t>(n)) return fail("Retained company-file size overflowed.");
    total += static_cast<std::uint64_t>(n);
    // Checked on each block, before it is hashed, so a file that grows while being read stops soon
    // after crossing the limit.
    if (total > kRetainedBytesLimit) return fail(over_limit());
    digest.add(std::string_view(block.data(), static_cast<std::size_t>(n)));
  }
  return FileDigest{digest.fingerprint(), total};
}

// inspect_retained_file for the entry `name` of an open folder.
Result<FileDigest> inspect_in_folder(const tolvar::OpenFolder& folder, const std::string& name) {
  constexpr std::string_view kNotRegularFile = "A retained company file is not a regular file.";
  auto facts = tolvar::entry_facts(folder, name);
  if (!facts) return fail("Cannot inspect retained company file: " + facts.error());
  if (facts->kind == tolvar::EntryKind::kMissing) return fail("Cannot inspect retained company file: " + errno_text(ENOENT));
  if (facts->kind == tolvar::EntryKind::kLink || facts->kind == tolvar::EntryKind::kFolder) {
    return fail(std::string(kNotRegularFile));
  }
  // Refuses by the recorded size before opening, which spares reading a large file; the digest
  // loop applies the limit again to the bytes it actually gets.
  if (facts->size > kRetainedBytesLimit) return fail(over_limit());
  auto opened = tolvar::open_regular_in_folder(folder, name);
  if (!opened) {
    // System failures keep their own text, while other reasons for not opening mean that the entry
    // is not a regular file, even though the facts above had let it through.
    if (opened.error().kind == tolvar::OpenRegularFailure::Kind::kSystem) {
      return fail("Cannot read retained company file: " + opened.error().text);
    }
    return fail(std::string(kNotRegularFile));
  }
  return digest_open_file(opened->file.fd(), "Cannot read retained company file: ");
}

// Refuses both kinds of slash, since a name such as "a\b" is one file here but a folder and a file
// on Windows. relative_components refuses the same names, so a listed path can be passed back for
// reading.
bool safely_portable(const std::string& component) {
  return !component.empty() && component != "." && component != ".." &&
         component.find_first_of("/\\") == std::string::npos;
}

// Shared by the whole recursion, so the file count and byte total cover all subfolders together,
// not each folder apart.
struct Walk {
  fs::path company_dir;
  std::vector<RetainedFile> files;
  std::uint64_t total = 0;
};

tolvar::Status walk_folder(Walk& walk, const std::vector<std::string>& below) {
  // `below` holds the folder names under the company folder and is empty at the top. A file at the
  // deepest permitted level therefore has one component more than the depth limit, which
  // relative_components allows for.
  if (below.size() > kMaxRetainedDepth) return fail("The company folder is nested too deeply for a safe Excel backup.");
  // Each level is opened again from the company folder down, with link and non-folder components
  // reported as failures.
  auto folder = tolvar::open_folder_chain(walk.company_dir, below, false);
  if (!folder) {
    using Kind = tolvar::FolderOpenFailure::Kind;
    const Kind kind = folder.error().kind;
    if (kind == Kind::kLink || kind == Kind::kNotFolder) {
      return fail("A company archive folder is not a regular directory; the company was not removed.");
    }
    return fail("Cannot inspect the company archive folder: " + folder.error().text);
  }
  auto names = tolvar::folder_entry_names(*folder);
  if (!names) {
    return fail((names.error().at_entry ? "Cannot read a company archive entry: " : "Cannot read the company archive folder: ") +
                names.error().text);
  }
  for (const std::string& name : *names) {
    auto kind = tolvar::entry_kind(*folder, name);
    if (!kind) return fail("Cannot inspect a company archive entry: " + kind.error());
    if (*kind == tolvar::EntryKind::kMissing) return fail("Cannot inspect a company archive entry: " + errno_text(ENOENT));
    if (*kind == tolvar::EntryKind::kLink) return fail("A company archive entry is a symbolic link; the company was not removed.");
    std::vector<std::string> path = below;
    path.push_back(name);
    if (*kind == tolvar::EntryKind::kFolder) {
      if (auto walked = walk_folder(walk, path); !walked) return walked;
      continue;
    }
    // The path length shows whether this is the top level; the name alone would also drop a
    // document.json kept in a subfolder.
    if (path.size() == 1 && name == kTopDocument) continue;
    // Checked before the file is hashed and added, so exactly the maximum number of files is still
    // accepted.
    if (walk.files.size() >= kMaxRetainedFiles) return fail("The company contains too many files for one safe Excel backup.");
    std::string relative;
    // The components are joined with "/" whatever the platform, giving the form that
    // read_retained_file later splits. Folder names are checked here too, once a file below them
    // is reached.
    for (const std::string& component : path) {
      if (!tolvar::is_valid_utf8(component)) return fail("A company archive filename is not valid UTF-8.");
      if (!safely_portable(component)) return fail("A company archive filename is not safely portable.");
      if (!relative.empty()) relative += '/';
      relative += component;
    }
    auto digest = inspect_in_folder(*folder, name);
    if (!digest) return fail(digest.error());
    // The per-file limit does not bound the sum, so the running total has its own overflow and
    // limit checks.
    if (walk.total > UINT64_MAX - digest->size_bytes) return fail("Retained company-file total overflowed.");
    walk.total += digest->size_bytes;
    if (walk.total > kRetainedBytesLimit) return fail(over_limit());
    walk.files.push_back({relative, retained_mime_type(name), std::move(digest->sha256), digest->size_bytes});
  }
  return {};
}

// The components of a page-given relative path, or none when it is not acceptable.
std::optional<std::vector<std::string>> relative_components(std::string_view text) {
  // A leading slash would make the path absolute, and a trailing one would leave no file name.
  if (text.empty() || text.front() == '/' || text.back() == '/' || text.find('\\') != std::string_view::npos) {
    return std::nullopt;
  }
  if (text == kTopDocument) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  // For "evidence/a.pdf" the first pass finds the slash at 8, takes "evidence" and moves start to
  // 9; the second finds no slash, takes "a.pdf" and ends. For "a//b" the second pass starts on a
  // slash, so the part is empty and the path is refused.
  for (;;) {
    const std::size_t slash = text.find('/', start);
    const std::string_view part = text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    parts.emplace_back(part);
    if (parts.size() > kMaxRetainedDepth + 1) return std::nullopt;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::string retained_mime_type(std::string_view file_name) {
  // The last dot decides, so "document.json.bak" is judged by "bak" and becomes application/json,
  // while a name ending in a dot has an empty extension and gets the general binary type.
  const std::size_t dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string extension(file_name.substr(dot + 1));
  if (!tolvar::is_valid_utf8(extension)) return "application/octet-stream";
  // Lowers ASCII letters alone, so "PDF" matches "pdf" whatever the locale and bytes of longer
  // UTF-8 characters stay as they are.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  if (extension == "pdf") return "application/pdf";
  if (extension == "json" || extension == "bak" || extension == "corrupt") return "application/json";
  if (extension == "html") return "text/html";
  return "application/octet-stream";
}

Result<FileDigest> inspect_retained_file(const fs::path& path) {
  // Opens the parent folder and looks the file up by name, so a single file passes the same checks
  // as one met during the walk.
  auto folder = tolvar::open_folder_chain(path.parent_path(), {}, false);
  if (!folder) return fail("Cannot inspect retained company file: " + folder.error().text);
  return inspect_in_folder(*folder, path.filename().string());
}

Result<std::vector<RetainedFile>> inventory_company_files(const fs::path& company_dir) {
  auto state = inspect_entry(company_dir);
  if (!state) return fail("Cannot inspect the company archive folder: " + state.error());
  if (*state == EntryState::kMissing) return fail("Cannot inspect the company archive folder: " + errno_text(ENOENT));
  if (*state != EntryState::kRealDirectory) {
    return fail("A company archive folder is not a regular directory; the company was not removed.");
  }
  Walk walk{company_dir, {}, 0};
  if (auto walked = walk_folder(walk, {}); !walked) return fail(walked.error());
  // Sorting full paths differs from sorting within folders: a walk may give "a/x" before "a-b",
  // but "-" (0x2D) comes before "/" (0x2F), so "a-b" goes first here.
  std::sort(walk.files.begin(), walk.files.end(),
            [](const RetainedFile& a, const RetainedFile& b) { return a.relative_path < b.relative_path; });
  return std::move(walk.files);
}

Result<std::string> verify_company_for_retention(const fs::path& workspace_file, std::string_view entity_id) {
  auto id = validate_entity_id(entity_id);
  if (!id) return fail(id.error());
  const std::string prefix = "Cannot verify the company before retention export: ";
  // Works from the saved workspace file, not from a state the caller holds, so changes that have
  // not been saved do not count.
  auto value = read_state_json(workspace_file);
  if (!value) return fail(prefix + value.error());
  auto read = workspace_from_json(*value);
  if (!read) return fail(prefix + read.error());
  auto workspace = validate_workspace(std::move(read).value());
  if (!workspace) return fail(workspace.error());
  const auto& entities = workspace->workspace.entities;
  const auto client = [&](const std::string& wanted) {
    return std::any_of(entities.begin(), entities.end(),
                       [&](const WorkspaceEntity& e) { return e.id == wanted && e.kind == EntityKind::kClient; });
  };
  // The active company must be a client and no demo session may be open, whichever company was
  // asked for. This is tested before the requested id is looked up, so its message comes first.
  if (!client(workspace->workspace.active_entity_id) || workspace->workspace.demo_session) {
    return fail("Return fully to client data before creating a company-removal backup.");
  }
  if (!client(*id)) return fail("That client company is not in the durable workspace.");
  return id;
}

Result<std::string> read_retained_file(const fs::path& company_dir, std::string_view relative_path) {
  constexpr std::string_view kInvalid = "The retained company-file path is invalid.";
  constexpr std::string_view kNotRegular = "The retained company-file path does not resolve to a regular file.";
  auto parts = relative_components(relative_path);
  if (!parts) return fail(std::string(kInvalid));

  // All parts but the last are folders to open; for a top-level file the list is empty and the
  // company folder itself is opened.
  const std::vector<std::string> folders(parts->begin(), parts->end() - 1);
  auto folder = tolvar::open_folder_chain(company_dir, folders, false);
  if (!folder) {
    using Kind = tolvar::FolderOpenFailure::Kind;
    if (folder.error().kind == Kind::kLink) return fail("The retained company-file path contains a symbolic link.");
    if (folder.error().kind == Kind::kNotFolder) return fail(std::string(kNotRegular));
    return fail("Cannot inspect the retained company file: " + folder.error().text);
  }
  const std::string& name = parts->back();
  auto kind = tolvar::entry_kind(*folder, name);
  if (!kind) return fail("Cannot inspect the retained company file: " + kind.error());
  if (*kind == tolvar::EntryKind::kMissing) return fail("Cannot inspect the retained company file: " + errno_text(ENOENT));
  if (*kind == tolvar::EntryKind::kLink) return fail("The retained company-file path contains a symbolic link.");
  if (*kind != tolvar::EntryKind::kFile) return fail(std::string(kNotRegular));

  auto canonical_company = canonical_of(company_dir, "Cannot verify the company folder: ");
  if (!canonical_company) return fail(canonical_company.error());
  fs::path file = company_dir;
  for (const std::string& part : *parts) file /= part;
  auto canonical_file = canonical_of(file, "Cannot verify the retained company-file path: ");
  if (!canonical_file) return fail(canonical_file.error());
  // lies_within accepts equal paths, so the company folder itself has to be excluded separately.
  if (!lies_within(*canonical_company, *canonical_file) || *canonical_file == *canonical_company) {
    return fail("The retained company-file path escaped its company folder.");
  }

  // Digesting first applies the size limit before the whole file is loaded into memory. The file
  // is then read a second time, and a difference in size or hash shows that it changed between the
  // two reads.
  auto digest = inspect_in_folder(*folder, name);
  if (!digest) return fail(digest.error());
  auto bytes = tolvar::read_in_folder(*folder, name);
  if (!bytes) return fail("Cannot read the retained company file: " + bytes.error());
  if (bytes->size() != digest->size_bytes || tolvar::sha256_fingerprint(*bytes) != digest->sha256) {
    return fail("A retained company file changed while the Excel backup was being created.");
  }
  return std::move(bytes).value();
}

tolvar::OrderedJson retained_files_json(const std::vector<RetainedFile>& files) {
  // The ordered JSON type keeps keys in insertion order, so the order of the assignments below is
  // the order in the output.
  tolvar::OrderedJson list = tolvar::OrderedJson::array();
  for (const RetainedFile& file : files) {
    tolvar::OrderedJson item = tolvar::OrderedJson::object();
    item["relativePath"] = file.relative_path;
    item["mimeType"] = file.mime_type;
    item["sha256"] = file.sha256;
    item["sizeBytes"] = file.size_bytes;
    list.push_back(std::move(item));
  }
  return list;
}

}  // namespace fuelbook
