/*
 * Collects script paths from the build manifest, then takes each one's digest from the embedded
 * file table. A script the table lacks fails the whole call instead of shortening the list.
 */
#include "shell/page_script_hashes.h"

#include "native/json_reader.h"

#include <algorithm>

namespace tolvar::shell {
namespace {

bool is_script(std::string_view path) {
  return path.ends_with(".js") || path.ends_with(".mjs");
}

}  // namespace

tolvar::Result<std::vector<std::string>> script_hash_sources(const tolvar::embed::FileTable& files) {
  auto text = files.read(kBuildManifestPath);
  if (!text) return tolvar::fail("The page build has no manifest: " + text.error());
  // The ordered parse keeps the manifest's own key order, which the result follows.
  auto manifest = tolvar::parse_json_strict_ordered(*text);
  if (!manifest || !manifest->is_object()) return tolvar::fail("The page build's manifest is not a JSON object.");

  std::vector<std::string> paths;
  const auto note = [&](const tolvar::OrderedJson& file) {
    if (!file.is_string()) return;
    // Manifest names lack the leading slash that table paths have: "assets/a.js" becomes
    // "/assets/a.js".
    const std::string path = "/" + file.get<std::string>();
    // Several chunks can name one file; the search keeps its first place only.
    if (is_script(path) && std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
  };
  for (const auto& [key, chunk] : manifest->items()) {
    if (!chunk.is_object()) continue;
    if (auto it = chunk.find("file"); it != chunk.end()) note(*it);
    if (auto it = chunk.find("assets"); it != chunk.end() && it->is_array()) {
      for (const auto& asset : *it) note(asset);
    }
  }
  std::vector<std::string> sources;
  for (const std::string& path : paths) {
    const tolvar::embed::FileEntry* entry = files.find(path);
    if (entry == nullptr) return tolvar::fail("The page build's manifest names " + path + ", which is not embedded.");
    // A policy's hash source needs the single quotes; the stored digest already carries its
    // "sha256-" prefix.
    sources.push_back("'" + std::string(entry->sha256) + "'");
  }
  return sources;
}

}  // namespace tolvar::shell
