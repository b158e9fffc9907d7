#pragma once
// The company's saved Excel backup read back before a removal: the document rebuilt
// from the "Full Data Archive" sheet and every retained file from the "Evidence File
// Archive" sheet (Base64 in chunks, each file's size and SHA-256 proved against its
// decoded bytes). Columns are found by their header text in the sheet's first row.

#include "native/json_writer.h"
#include "native/result.h"
#include "native/xlsx_reader.h"
#include "storage/retained_files.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace fuelbook {

inline constexpr std::uint64_t kMaxBackupBytes = 104857600;  // 100 MiB

// What the reader may unpack of a saved backup: the workbook itself up to 100 MiB;
// one part and all parts read sized for 60 MiB of files as Base64 (80 MiB of text)
// beside the document, which the workbook carries twice (its archive and its record
// history, both in one shared-string table when the writer uses one).
tolvar::xlsx::Limits backup_workbook_limits();

struct SavedBackupContents {
  tolvar::Json document;
  std::vector<RetainedFile> files;  // by stored path, ascending byte order
};

tolvar::Result<SavedBackupContents> verify_saved_backup_workbook(std::span<const std::uint8_t> bytes);

// A chunk number, chunk count or byte size from a cell: a whole, non-negative number,
// or decimal digits optionally led by one "+"; none for anything else.
std::optional<std::uint64_t> cell_unsigned(const tolvar::xlsx::Cell* cell);

}  // namespace fuelbook
