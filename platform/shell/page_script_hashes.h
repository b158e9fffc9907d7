#pragma once
// The hash sources of a page's script files, read from the build's manifest in the
// embedded files (the page script and any module it loads later, such as a worker),
// for the program's content security policy: `.csp(policy, script_hash_sources(files))`.

#include "embed/file_table.h"
#include "native/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace tolvar::shell {

// The manifest the page build writes beside its output (Vite's build manifest).
inline constexpr std::string_view kBuildManifestPath = "/build-manifest.json";

// "'sha256-…'" of every .js and .mjs file the manifest names, from the table's own
// digests, in the manifest's order without repeats. An error when the manifest is
// missing or unreadable, or names a script the table does not hold.
tolvar::Result<std::vector<std::string>> script_hash_sources(const tolvar::embed::FileTable& files);

}  // namespace tolvar::shell
