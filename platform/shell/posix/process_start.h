#pragma once
// Detached process start on POSIX. The program is executed directly (no shell
// parses the path or the arguments) with our environment, in the working folder
// the caller gives (ours when none), in a session of its own, with default signal
// handling, with standard input, output and error on /dev/null and none of our
// other descriptors. An intermediate child is reaped at once, so the started
// program is adopted by init: it outlives us and never stays behind as our
// zombie. A failed exec comes back through a close-on-exec pipe, so the error is
// the system's own message ("Exec format error").

#include "shell/services.h"

namespace tolvar::shell {

class PosixProcessStarter : public ProcessStarter {
 public:
  Status start(const ProcessSpec& spec) override;
};

}  // namespace tolvar::shell
