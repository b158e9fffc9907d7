#pragma once
// A stored JSON text passed on to the page as it stands, minus its layout: a large
// document that the strict reader has already accepted goes into a reply without being
// read into a value tree and written out again (a tree of a 38 MB document takes
// several times its size, and the page parses the text anyway).

#include <string>
#include <string_view>

namespace tolvar {

// `json` (a text the strict reader accepts) without the blank space outside its
// strings, appended to `out`. Everything else is kept byte for byte: numbers as they
// were written, escapes inside strings, the order of members. False when the text holds
// a number beyond the range of a double (1e400), which the strict reader's check lets
// pass and the value-tree reader refuses: a caller passing text on then reads it as a
// tree to keep that refusal.
bool append_compact_text(std::string& out, std::string_view json);

}  // namespace tolvar
