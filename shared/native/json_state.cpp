/*
 * Builds the pair of functions through which a JSON state document is loaded and saved. Loading
 * separates a file that can't be read from one whose text is refused, each with its own sentence.
 */
#include "native/json_state.h"

#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"

#include <cerrno>
#include <cstring>

namespace tolvar {

StateFormat<Json> json_state_format(JsonStateTexts texts, JsonReadOptions options) {
  StateFormat<Json> format;
  format.read = [texts, options](const std::filesystem::path& path) -> Result<Json, ReadFailure> {
    auto bytes = read_file_if_present(path);
    // A missing file is a successful read holding nothing, so it has no error text of its own and
    // borrows the system's ENOENT text.
    if (!bytes || !*bytes) {
      const std::string why = bytes ? std::strerror(ENOENT) : bytes.error();
      return fail_with(ReadFailure{ReadFailure::Kind::kUnreadable,
                                   fill_text(texts.cannot_read, {{"path", path_text(path)}, {"error", why}})});
    }
    auto value = parse_json_strict(**bytes, options);
    if (!value) {
      return fail_with(ReadFailure{ReadFailure::Kind::kInvalid,
                                   fill_text(texts.invalid, {{"path", path_text(path)}, {"error", value.error()}})});
    }
    return std::move(value).value();
  };
  format.write = [](const std::filesystem::path& path, const Json& value) { return write_json_atomically(path, value); };
  return format;
}

}  // namespace tolvar
