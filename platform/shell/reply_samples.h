#pragma once
// Replies kept for the reply-shape check of the test suite. When TOLVAR_TEST_REPLY_LOG
// names a folder, the first few successful replies of each command (each up to 128
// KiB, until its file holds 512 KiB) are appended to <folder>/<program>/<command>.jsonl,
// one line {"command": name, "reply": envelope} each. The page's types of each command's reply are then checked against
// what the native side really sent. Without the variable nothing is kept.

#include <string_view>

namespace tolvar::shell {

// Whether samples are kept (TOLVAR_TEST_REPLY_LOG is set), for callers that must
// first write the envelope.
bool reply_samples_wanted();

void keep_reply_sample(std::string_view program, std::string_view command, std::string_view envelope);

}  // namespace tolvar::shell
