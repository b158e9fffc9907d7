/*
 * Passes text or raw bytes to one shared writer, whose status is the command's answer.
 */
#include "commands/file_commands.h"

#include "store/save_path.h"

namespace leasedesk {

tolvar::Status write_text_file(tolvar::shell::Context&, std::string path, std::string contents) {
  return write_file_in_allowed_folder(path, contents);
}

tolvar::Status write_binary_file(tolvar::shell::Context&, std::string path, tolvar::shell::Bytes bytes) {
  // The explicit length keeps zero bytes inside the data from ending it.
  return write_file_in_allowed_folder(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace leasedesk
