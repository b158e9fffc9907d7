#pragma once
// An export written in the program's own words: write_file_creating_dirs (file_write.h)
// with the sentences of each step chosen by the caller, for a program whose messages
// name the file the user knows ("Cannot write workbook file: …").

#include "native/folder_write.h"
#include "native/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace tolvar {

// The sentences of an export write, each with the system's description at {error}
// (and the folder at {folder} for too many temporary files). The defaults are
// write_file_creating_dirs's own.
struct ExportWriteTexts {
  std::string cannot_create_folder = "Cannot create directory: {error}";
  // Writing a device, a pipe or a link that cannot be resolved, where it stands.
  std::string cannot_write_in_place = "Cannot write file: {error}";
  ReplaceTexts replace = {"Cannot write file: {error}", "Cannot write file: too many temporary files in {folder}",
                          "Cannot write file: {error}", "Cannot write file: {error}", "Cannot write file: {error}"};
};

// write_file_creating_dirs with these sentences: the folder chain created, then the
// target replaced in one step through a fresh temporary file beside it (created
// exclusively, written, flushed, renamed over it, the folder flushed), so a failure at
// any step leaves the user's earlier file byte for byte and no temporary file behind.
Status write_file_creating_dirs(const std::filesystem::path& target, std::string_view bytes,
                                const ExportWriteTexts& texts);

}  // namespace tolvar
