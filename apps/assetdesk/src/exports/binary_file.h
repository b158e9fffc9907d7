#pragma once
// The byte write behind every export: the page asks the save dialog for a path, then
// hands the file's bytes here.

#include "native/result.h"
#include "shell/args.h"
#include "shell/context.h"

#include <string>

namespace assetdesk {

inline constexpr std::string_view kNotChosenInDialog =
    "Cannot write file: the path was not chosen in a save dialog.";

// Writes the bytes to `path` only when this run's save dialog answered exactly that
// path and no write has used the answer yet (each answer serves one write); anything
// else is refused with kNotChosenInDialog and writes nothing. Creates the parent
// folder ("Cannot create directory: …") and replaces the file ("Cannot write file: …").
tolvar::Status write_binary_file(tolvar::shell::Context& ctx, std::string path, tolvar::shell::Bytes bytes);

}  // namespace assetdesk
