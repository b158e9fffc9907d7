#pragma once
// The zip layer of the workbook reader: the parts of a package held in memory,
// each unpacked within the reader's bounds.

#include "native/result.h"
#include "native/xlsx_reader.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace tolvar::xlsx {

class PartReader {
 public:
  // Refuses a package larger than the workbook bound or with more entries than allowed.
  static Result<PartReader> open(std::span<const std::uint8_t> bytes, const Limits& limits);

  PartReader(PartReader&&) noexcept;
  PartReader& operator=(PartReader&&) noexcept;
  ~PartReader();

  bool has(const std::string& path) const;
  // The unpacked part. Its size is counted as it is unpacked: a part that unpacks to
  // more than the part bound, or that takes the parts read so far past the total
  // bound, is refused whatever its zip header says.
  Result<std::string> read(const std::string& path);

 private:
  struct Zip;
  PartReader() = default;
  std::unique_ptr<Zip> zip_;
  Limits limits_;
  std::uint64_t total_read_ = 0;
};

// A relationship target as a part path: "/xl/x.xml" from the package root,
// "worksheets/sheet1.xml" or "../x.xml" from `base_dir` ("xl/", or "" for the root).
std::string resolve_part_path(const std::string& base_dir, std::string_view target);

// "32 MiB", "512 KiB" or "1000 bytes".
std::string byte_size_text(std::uint64_t bytes);

}  // namespace tolvar::xlsx
