#pragma once
// The real process start of toolhub on POSIX: the program is
// executed directly with no arguments and our environment, in the given working
// folder, in a session of its own, with standard input, output and error on
// /dev/null and none of our other descriptors. An intermediate child is reaped at
// once, so the started program is adopted by init: it outlives toolhub and never
// stays behind as toolhub's zombie. A failed exec is reported back through a
// close-on-exec pipe, so the error is the system's own message.

#include "launch.h"

namespace tolvar::toolhub {

class PosixProcessStart : public ProcessStart {
 public:
  Status start(const std::filesystem::path& program, const std::filesystem::path& working_dir) override;
};

}  // namespace tolvar::toolhub
