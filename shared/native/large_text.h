#pragma once
// Room for a long text written once (a reply of tens of megabytes): its buffer is
// marked for 2 MiB pages, so that filling it faults a page per 2 MiB, not per 4 KiB.
// A fresh 4 KiB page costs a fault and a clearing; at 45 MB that is eleven thousand
// of them, which took longer than copying the bytes.

#include <cstddef>
#include <string>

namespace tolvar {

// text.reserve(capacity), with the new buffer marked for large pages when it is long
// enough to hold some. The text and its size are unchanged.
void reserve_large(std::string& text, std::size_t capacity);

}  // namespace tolvar
