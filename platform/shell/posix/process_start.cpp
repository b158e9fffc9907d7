#include "shell/posix/process_start.h"

#include <glib.h>

#include <vector>

namespace tolvar::shell {

Status PosixProcessStarter::start(const ProcessSpec& spec) {
  if (!spec.program.is_absolute()) return fail("Cannot start " + spec.program.string() + ": the path is not absolute");
  std::vector<std::string> argv_text{spec.program.string()};
  argv_text.insert(argv_text.end(), spec.args.begin(), spec.args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Without G_SPAWN_DO_NOT_REAP_CHILD GLib forks an intermediate child that forks
  // the program and exits; GLib reaps it before returning. Descriptors above 2
  // are closed in the child (no G_SPAWN_LEAVE_DESCRIPTORS_OPEN).
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_STDIN_FROM_DEV_NULL | G_SPAWN_STDOUT_TO_DEV_NULL |
                                              G_SPAWN_STDERR_TO_DEV_NULL);
  GError* error = nullptr;
  const std::string cwd = spec.working_dir.string();
  const gboolean ok = g_spawn_async(cwd.empty() ? nullptr : cwd.c_str(), argv.data(), nullptr, flags, nullptr, nullptr,
                                    nullptr, &error);
  if (!ok) {
    std::string message = "Cannot start " + spec.program.string() + ": " + (error ? error->message : "unknown error");
    g_clear_error(&error);
    return fail(message);
  }
  return {};
}

}  // namespace tolvar::shell
