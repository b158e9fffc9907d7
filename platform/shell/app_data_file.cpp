/*
 * Resolves the folder first, so its error returns before any path is joined.
 */
#include "shell/app_data_file.h"

namespace tolvar {

Result<std::filesystem::path> app_data_file(const shell::Context& ctx, std::string_view file_name) {
  auto dir = ctx.app_data_dir();
  if (!dir) return fail(dir.error());
  return *dir / std::filesystem::path(file_name);
}

}  // namespace tolvar
