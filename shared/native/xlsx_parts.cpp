/*
 * Opens a zip package over bytes in memory and unpacks its parts under the limits it was given.
 * PartReader::open refuses by file size, signature and entry count, in that order, before it hands
 * out a reader. Each read then finds a part by name, checks the size its header claims, and counts
 * the real bytes as they arrive. The reader keeps a running total over all its reads, so the order
 * and number of reads decide when the total limit is reached. The package bytes are borrowed and
 * must outlive the reader.
 */
#include "native/xlsx_parts.h"

#include <zip.h>

#include <array>
#include <vector>

namespace tolvar::xlsx {

namespace {

std::string zip_error_text(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  // The message belongs to `error`, so it is copied before zip_error_fini releases it.
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// Low byte first: 34 12 gives 0x1234.
std::uint32_t read_le16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8); }

// The entry count that the end-of-central-directory record announces, read before
// the zip library builds its table of entries (none when there is no such record,
// or when the count is kept in the ZIP64 record).
std::optional<std::uint32_t> announced_entries(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kRecordSize = 22;
  if (bytes.size() < kRecordSize) return std::nullopt;
  // The record ends the file except for a comment of at most 0xFFFF bytes, so the search need not
  // go back further. For 100000 bytes the lowest start is 34443.
  const std::size_t lowest = bytes.size() > kRecordSize + 0xFFFF ? bytes.size() - kRecordSize - 0xFFFF : 0;
  // The search runs backwards from the last position where a record fits. Starting one higher and
  // decrementing in the test lets it reach `lowest`, even when that is 0.
  for (std::size_t at = bytes.size() - kRecordSize + 1; at-- > lowest;) {
    const std::uint8_t* p = bytes.data() + at;
    if (p[0] == 0x50 && p[1] == 0x4B && p[2] == 0x05 && p[3] == 0x06) {
      const std::uint32_t total = read_le16(p + 10);
      // 0xFFFF is the mark that the real count is in the ZIP64 record.
      if (total == 0xFFFF) return std::nullopt;
      return total;
    }
  }
  return std::nullopt;
}

}  // namespace

// Owns the archive. Discarding closes it without writing anything and also releases the source it
// was opened from.
struct PartReader::Zip {
  zip_t* archive = nullptr;
  ~Zip() {
    if (archive != nullptr) zip_discard(archive);
  }
};

// Defaulted here because the unique_ptr needs the complete Zip to destroy it, and the header only
// declares that type.
PartReader::PartReader(PartReader&&) noexcept = default;
PartReader& PartReader::operator=(PartReader&&) noexcept = default;
PartReader::~PartReader() = default;

std::string byte_size_text(std::uint64_t bytes) {
  // A unit is used only when it divides evenly, so the text is exact: 524288 is "512 KiB", but
  // 1536 stays "1536 bytes".
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

Result<PartReader> PartReader::open(std::span<const std::uint8_t> bytes, const Limits& limits) {
  if (bytes.size() > limits.max_workbook_bytes) {
    return fail("the file is larger than the " + byte_size_text(limits.max_workbook_bytes) + " a workbook may have.");
  }
  const auto too_many = [&] {
    return fail("the file holds more than the " + std::to_string(limits.max_entries) + " zip entries a workbook may have.");
  };
  // The zip library opens an empty file as an empty package; a workbook is never one.
  if (bytes.size() < 4 || bytes[0] != 'P' || bytes[1] != 'K') {
    return fail("the file is not an .xlsx workbook (it is not a zip package).");
  }
  // An excessive count is refused before libzip spends memory on its entry table.
  if (auto announced = announced_entries(bytes); announced && *announced > limits.max_entries) return too_many();

  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the bytes.
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (source == nullptr) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return fail("the file cannot be opened (" + text + ").");
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (archive == nullptr) {
    // A failed open leaves the source with the caller; after a successful one the archive owns it.
    zip_source_free(source);
    const bool not_zip = zip_error_code_zip(&error) == ZIP_ER_NOZIP;
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    if (not_zip) return fail("the file is not an .xlsx workbook (it is not a zip package).");
    return fail("the file is not a readable zip package (" + text + ").");
  }
  zip_error_fini(&error);
  PartReader reader;
  reader.zip_ = std::make_unique<Zip>();
  reader.zip_->archive = archive;
  reader.limits_ = limits;
  const zip_int64_t entries = zip_get_num_entries(archive, 0);
  // The announced count may be absent or wrong, so the entries libzip really found are counted
  // too. Returning here destroys `reader`, which discards the archive.
  if (entries < 0 || static_cast<std::uint64_t>(entries) > limits.max_entries) return too_many();
  return reader;
}

bool PartReader::has(const std::string& path) const {
  // Same lookup as in read, exact name first and then ignoring case, so a part reported here is
  // one that read can locate.
  return zip_name_locate(zip_->archive, path.c_str(), 0) >= 0 ||
         zip_name_locate(zip_->archive, path.c_str(), ZIP_FL_NOCASE) >= 0;
}

Result<std::string> PartReader::read(const std::string& path) {
  zip_int64_t index = zip_name_locate(zip_->archive, path.c_str(), 0);
  if (index < 0) index = zip_name_locate(zip_->archive, path.c_str(), ZIP_FL_NOCASE);
  if (index < 0) return fail("the part " + path + " is missing.");

  const auto part_too_large = [&] {
    return fail("the part " + path + " unpacks to more than the " + byte_size_text(limits_.max_part_bytes) +
                " a workbook part may have.");
  };
  const auto total_too_large = [&] {
    return fail("the workbook unpacks to more than the " + byte_size_text(limits_.max_total_bytes) +
                " a workbook may have in all.");
  };
  zip_stat_t stat;
  zip_stat_init(&stat);
  // A claimed size over a limit is refused without unpacking anything. A missing size is no error,
  // as the loop below counts anyway.
  if (zip_stat_index(zip_->archive, static_cast<zip_uint64_t>(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
    if (stat.size > limits_.max_part_bytes) return part_too_large();
    if (total_read_ + stat.size > limits_.max_total_bytes) return total_too_large();
  }

  zip_file_t* file = zip_fopen_index(zip_->archive, static_cast<zip_uint64_t>(index), 0);
  if (file == nullptr) {
    return fail("the part " + path + " cannot be unpacked (" + zip_error_strerror(zip_get_error(zip_->archive)) + ").");
  }
  std::string data;
  std::array<char, 1 << 16> buffer;
  for (;;) {
    const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) {
      std::string text = zip_error_strerror(zip_file_get_error(file));
      zip_fclose(file);
      return fail("the part " + path + " cannot be unpacked (" + text + ").");
    }
    if (got == 0) break;
    const auto size = static_cast<std::uint64_t>(got);
    // The header's size is a claim; what the stream actually yields is what counts.
    if (data.size() + size > limits_.max_part_bytes) {
      zip_fclose(file);
      return part_too_large();
    }
    if (total_read_ + data.size() + size > limits_.max_total_bytes) {
      zip_fclose(file);
      return total_too_large();
    }
    data.append(buffer.data(), static_cast<std::size_t>(got));
  }
  // An error can still surface on closing, and then the unpacked data is not returned.
  if (const int closed = zip_fclose(file); closed != 0) {
    return fail("the part " + path + " cannot be unpacked (" + zip_error_text(closed) + ").");
  }
  // Only a complete read is added to the total. A part read twice counts twice.
  total_read_ += data.size();
  return data;
}

std::string resolve_part_path(const std::string& base_dir, std::string_view target) {
  // A leading slash means the package root, so the base is ignored and the slash dropped.
  std::string joined = !target.empty() && target.front() == '/' ? std::string(target.substr(1)) : base_dir + std::string(target);
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const auto end = joined.find('/', start);
    const std::string segment = joined.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // From "xl/", "../x.xml" gives the segments xl, .., x.xml and ends as "x.xml". A ".." at the
    // root has nothing to remove and is ignored, so the result cannot climb out of the package.
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string path;
  for (const std::string& segment : segments) path += (path.empty() ? "" : "/") + segment;
  return path;
}

}  // namespace tolvar::xlsx
