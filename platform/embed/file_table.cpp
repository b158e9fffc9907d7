/*
 * Looks up embedded files and unpacks them on demand. A path goes through the generated finder to
 * an entry, whose offset and sizes select the packed bytes in the shared blob. The table keeps
 * only pointers to that data and no unpacked copy, so each read decompresses again.
 */
#include "embed/file_table.h"

#include <brotli/decode.h>

namespace tolvar::embed {

FileTable::FileTable(Finder finder, const unsigned char* blob, std::size_t blob_size,
                     const char* const* inline_hashes, std::size_t file_count)
    : finder_(finder), blob_(blob), blob_size_(blob_size), inline_hashes_(inline_hashes), file_count_(file_count) {}

const FileEntry* FileTable::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  return finder_(path.data(), path.size());
}

std::span<const unsigned char> FileTable::stored(const FileEntry& entry) const {
  return {blob_ + entry.offset, entry.stored_size};
}

Result<std::string> FileTable::read(const FileEntry& entry) const {
  std::string out(entry.size, '\0');
  // Goes in as the room available and comes back as the bytes written. A file too long for it
  // fails in the decoder, and a shorter one fails the comparison below.
  std::size_t decoded = out.size();
  const auto packed = stored(entry);
  const auto status = BrotliDecoderDecompress(packed.size(), packed.data(), &decoded,
                                              reinterpret_cast<std::uint8_t*>(out.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded != entry.size) {
    return fail(std::string("Cannot decompress embedded file: ") + entry.path);
  }
  return out;
}

Result<std::string> FileTable::read(std::string_view path) const {
  const FileEntry* entry = find(path);
  if (entry == nullptr) return fail("Embedded file not found: " + std::string(path));
  return read(*entry);
}

std::vector<std::string_view> FileTable::inline_script_hashes(const FileEntry& entry) const {
  std::vector<std::string_view> hashes;
  // The views point into the table's own strings; nothing is copied.
  for (std::uint32_t i = 0; i < entry.hashes_count; ++i) hashes.emplace_back(inline_hashes_[entry.hashes_begin + i]);
  return hashes;
}

}  // namespace tolvar::embed
