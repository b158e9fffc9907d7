// Started by the process-start tests: writes what it inherited to argv[1]
// (targets of descriptors 0-2, every other open descriptor, working folder,
// parent id, session id), then stays alive until the file argv[2] exists (at most 20 s).
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

static std::string link_target(const std::string& path) {
  char buf[PATH_MAX];
  const ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
  return n < 0 ? std::string("?") : std::string(buf, static_cast<std::size_t>(n));
}

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::string report;
  for (int fd = 0; fd <= 2; ++fd) report += "fd" + std::to_string(fd) + "=" + link_target("/proc/self/fd/" + std::to_string(fd)) + "\n";
  DIR* dir = opendir("/proc/self/fd");
  const int own = dirfd(dir);
  while (dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == ".." || name == "0" || name == "1" || name == "2" || std::atoi(name.c_str()) == own) continue;
    report += "extra=" + name + ":" + link_target("/proc/self/fd/" + name) + "\n";
  }
  closedir(dir);
  char cwd[PATH_MAX];
  report += std::string("cwd=") + (getcwd(cwd, sizeof cwd) ? cwd : "?") + "\n";
  report += "ppid=" + std::to_string(getppid()) + "\n";
  report += "sid=" + std::to_string(getsid(0)) + "\n";
  {
    std::ofstream tmp(std::string(argv[1]) + ".tmp");
    tmp << report;
  }
  std::rename((std::string(argv[1]) + ".tmp").c_str(), argv[1]);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until && access(argv[2], F_OK) != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return 0;
}
