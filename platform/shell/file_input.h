#pragma once
// The page's <input type=file>: what it accepts, as the web view reports it, turned
// into the open dialog that answers it (one filter of its types, several files only
// when the input takes several).

#include "shell/services.h"

#include <string>
#include <vector>

namespace tolvar::shell {

struct FileInputRequest {
  // The input's accept list: MIME types ("application/pdf", "image/*") and file name
  // patterns ("*.pdf"); empty when it accepts any file.
  std::vector<std::string> accept;
  bool multiple = false;
};

OpenDialogOptions file_input_dialog(const FileInputRequest& request);

}  // namespace tolvar::shell
