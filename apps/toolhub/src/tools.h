#pragma once
// toolhub's tool table and executable lookup: which six programs it
// starts, where it expects each executable (beside its own, or in the sibling
// `release` folder when it runs from a folder named `debug`) and the exact error
// sentences when one cannot be found. Nothing here starts a process or caches.

#include "native/result.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace tolvar::toolhub {

struct ToolEntry {
  std::string_view command;  // the launch command; also the availability and cache key
  std::string_view stem;     // the executable's file name without the platform suffix
  std::string_view label;    // the display name used in every message
};

// In table order, which is also the order of the availability reply.
inline constexpr std::array<ToolEntry, 6> TOOLS{{
    {"launch_adk", "assetdesk", "Assetdesk"},
    {"launch_lease", "leasedesk", "Leasedesk"},
    {"launch_tax", "taxdesk", "Taxdesk"},
    {"launch_sanitizer", "scrubber", "Scrubber"},
    {"launch_vat", "vatdesk", "Vatdesk"},
    {"launch_diesel", "fuelbook", "Fuelbook"},
}};

// The entry whose command equals `command` exactly, or null.
const ToolEntry* find_tool(std::string_view command);

// The executable's file name: stem followed by the platform's executable suffix.
std::string executable_file_name(const ToolEntry& entry);

// A path as messages write it: the platform's native form, with bytes that are not
// valid UTF-8 replaced by U+FFFD.
std::string display_path(const std::filesystem::path& path);

// Lookup: `folder` is the folder holding toolhub's own executable.
// Returns the path to start, or the not-found / development-layout sentence.
// Only reads file-system metadata; a program is a file the shell can start
// (shell::is_runnable_file: a regular file with execute permission, links followed).
Result<std::filesystem::path> resolve_tool_executable(const std::filesystem::path& folder, const ToolEntry& entry);

}  // namespace tolvar::toolhub
