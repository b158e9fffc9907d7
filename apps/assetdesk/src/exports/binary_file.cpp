/*
 * Writes exported bytes to a path the save dialog answered; the answer is taken before the write
 * starts, and a failed write does not give it back.
 */
#include "exports/binary_file.h"

#include "native/file_write.h"

#include <filesystem>
#include <string_view>

namespace assetdesk {

tolvar::Status write_binary_file(tolvar::shell::Context& ctx, std::string path, tolvar::shell::Bytes bytes) {
  const std::filesystem::path target(path);
  if (path.empty() || !ctx.dialog_choices().take(target)) return tolvar::fail(std::string(kNotChosenInDialog));
  return tolvar::write_file_creating_dirs(
      target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace assetdesk
