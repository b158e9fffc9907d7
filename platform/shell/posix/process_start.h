#pragma once
// Detached process start on POSIX: the program is executed directly (no shell
// parses the path or the arguments), with stdin, stdout and stderr on /dev/null,
// in the working folder the caller gives, with no descriptor of ours inherited.
// An intermediate child is reaped at once, so the started program is adopted by
// init: it outlives us and never stays behind as our zombie.

#include "shell/services.h"

namespace tolvar::shell {

class PosixProcessStarter : public ProcessStarter {
 public:
  // Error: "Cannot start <program>: <system message>".
  Status start(const ProcessSpec& spec) override;
};

}  // namespace tolvar::shell
