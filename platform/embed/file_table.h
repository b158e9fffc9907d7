#pragma once
// The table of a program's embedded front-end files: generated at build time by
// embed.mjs, looked up by exact path through a perfect hash, stored Brotli-
// compressed (identical contents once) and decompressed when served.

#include "native/result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tolvar::embed {

// One path of the table. Field order is fixed by the generator.
struct FileEntry {
  const char* path;             // "/index.html"
  std::uint32_t offset;         // where its stored bytes start in the blob
  std::uint32_t stored_size;    // compressed length
  std::uint32_t size;           // length once decompressed
  const char* content_type;     // from the extension, e.g. "text/html; charset=utf-8"
  const char* sha256;           // "sha256-" + Base64 of the file's bytes
  std::uint32_t hashes_begin;   // this HTML file's inline-script hashes in the table's list
  std::uint32_t hashes_count;
};

class FileTable {
 public:
  using Finder = const FileEntry* (*)(const char* path, std::size_t length);

  // inline_hashes ends with a null pointer; blob stays alive for the program's life.
  FileTable(Finder finder, const unsigned char* blob, std::size_t blob_size, const char* const* inline_hashes,
            std::size_t file_count);

  // The entry whose path is exactly `path` (byte for byte), or nullptr.
  const FileEntry* find(std::string_view path) const;

  // The file's bytes as the front-end build wrote them.
  Result<std::string> read(const FileEntry& entry) const;
  Result<std::string> read(std::string_view path) const;

  // The compressed bytes as stored; two paths with equal contents share them.
  std::span<const unsigned char> stored(const FileEntry& entry) const;

  // "'sha256-…'" sources of the inline <script> elements of an HTML file.
  std::vector<std::string_view> inline_script_hashes(const FileEntry& entry) const;

  std::size_t file_count() const { return file_count_; }
  std::size_t stored_bytes() const { return blob_size_; }

 private:
  Finder finder_;
  const unsigned char* blob_;
  std::size_t blob_size_;
  const char* const* inline_hashes_;
  std::size_t file_count_;
};

}  // namespace tolvar::embed
