/*
 * Sorts a file input's accept list into MIME types and bare extensions and puts both in a single
 * dialog filter, dropping duplicates and patterns it cannot use.
 */
#include "shell/file_input.h"

#include <algorithm>

namespace tolvar::shell {
namespace {

bool add_once(std::vector<std::string>& list, std::string item) {
  if (std::find(list.begin(), list.end(), item) != list.end()) return false;
  list.push_back(std::move(item));
  return true;
}

// "pdf" of "*.pdf" or ".pdf"; empty for any other pattern.
std::string extension_of(const std::string& item) {
  // rfind at position 0 tests for a prefix. "*.tar.gz" gives "tar.gz"; "*.*" gives nothing,
  // because a wildcard remains after the prefix.
  const std::size_t start = item.rfind("*.", 0) == 0 ? 2 : item.rfind('.', 0) == 0 ? 1 : std::string::npos;
  if (start == std::string::npos || item.size() == start || item.find_first_of("*?[/", start) != std::string::npos) {
    return {};
  }
  return item.substr(start);
}

}  // namespace

OpenDialogOptions file_input_dialog(const FileInputRequest& request) {
  OpenDialogOptions options;
  options.title = request.multiple ? "Choose files" : "Choose a file";
  options.multiple = request.multiple;
  FileFilter filter;
  for (const auto& item : request.accept) {
    const bool added = item.find('/') != std::string::npos ? add_once(filter.mime_types, item)
                       : !extension_of(item).empty()       ? add_once(filter.extensions, extension_of(item))
                                                           : false;
    if (added) filter.name += filter.name.empty() ? item : ", " + item;
  }
  // When no item was usable, no filter is added, rather than one that names no types.
  if (!filter.extensions.empty() || !filter.mime_types.empty()) options.filters.push_back(std::move(filter));
  return options;
}

}  // namespace tolvar::shell
