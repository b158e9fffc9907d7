#pragma once
// Writing a file to a path the caller names, for callers other than leasedesk's own
// page (its exports go through save dialogs); the page is not granted these.

#include "native/result.h"
#include "shell/args.h"
#include "shell/context.h"

#include <string>

namespace leasedesk {

// The text as UTF-8, exactly as received.
tolvar::Status write_text_file(tolvar::shell::Context& ctx, std::string path, std::string contents);
tolvar::Status write_binary_file(tolvar::shell::Context& ctx, std::string path, tolvar::shell::Bytes bytes);

}  // namespace leasedesk
