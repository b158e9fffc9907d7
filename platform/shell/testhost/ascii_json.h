#pragma once
// A reply's JSON text with every character outside ASCII written as its \uXXXX escape
// (a surrogate pair of them above U+FFFF): the same JSON value in one-byte text.
//
// The test host sends replies this way because the page's browser decodes tens of
// megabytes of ASCII several times faster than UTF-8 text with a few characters
// outside ASCII in every kilobyte (a 46 MB register reply: 0.15 s against 0.55–0.75 s
// to decode, measured in Chromium on this kind of machine).

#include <string>

namespace tolvar::shell::testhost {

// Escapes `json`'s characters outside ASCII in place. Valid JSON holds such bytes only
// inside strings, where an escape stands for the same character. Text that is not
// valid UTF-8 is left as it is: the page's decoder reads it as it reads any reply.
void escape_non_ascii(std::string& json);

}  // namespace tolvar::shell::testhost
