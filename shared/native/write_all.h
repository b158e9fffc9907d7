#pragma once
// Writing a whole buffer to a file descriptor.

#include <string_view>

namespace tolvar {

// Writes every byte, continuing after partial writes and retrying interrupted ones.
// Returns 0 or the errno of the failure (EIO for a write that accepts nothing).
int write_all(int fd, std::string_view bytes);

}  // namespace tolvar
