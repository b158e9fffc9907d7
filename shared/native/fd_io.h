#pragma once
// Reading and writing a whole file through an open descriptor.

#include <string>
#include <string_view>

namespace tolvar {

// Writes every byte, continuing after partial writes and retrying interrupted ones.
// Returns 0 or the errno of the failure (EIO for a write that accepts nothing).
int write_all(int fd, std::string_view bytes);

// Reads from `fd` to its end, appended to `bytes` (read straight in at a regular
// file's length), retrying interrupted reads. Returns 0 or the errno of the failure; EISDIR for a
// folder. Does not close `fd`.
int read_all(int fd, std::string& bytes);

}  // namespace tolvar
