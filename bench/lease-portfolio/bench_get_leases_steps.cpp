// get_leases's steps in one fresh process, on a register folder bench_lease_portfolio
// made (its company): the mapping of the register file, the whole reply text (read,
// verification and writing), and the bridge's envelope around it, each in wall time.
// The reply text's processor time (every thread of the process) is printed too: on a
// shared machine the wall time follows the load, the processor time much less.
// The first call of a process is printed apart from the later ones: the page's start
// asks once, of a program that has just started, so the first is the one that counts.
// With "busy", every core also runs a busy loop (one child process per core, stopped
// when the calls are done) while the calls run, as on a machine shared with other
// work: budget, the reply text within twice its quiet time and within the processor
// time its leases take (the time one thread would need).
//   build/bench/bench_get_leases_steps <register folder> [calls, default 5] [busy]
#include "commands/portfolio_view_reply.h"
#include "shell/bridge.h"
#include "store/register_store.h"

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

using namespace leasedesk;

namespace {

const CompanyProfile kCompany{"company-bench", "Bench Holdings (Pty) Ltd", AccountingFramework::kFullIfrs, 2};

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double cpu_ms() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// One child process per core spinning until it is stopped (or for a minute at most).
std::vector<pid_t> start_busy_loops() {
  std::vector<pid_t> children;
  for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::alarm(60);
      volatile unsigned long spin = 0;
      for (;;) spin = spin + 1;
    }
    if (child > 0) children.push_back(child);
  }
  return children;
}

void stop_busy_loops(const std::vector<pid_t>& children) {
  for (const pid_t child : children) ::kill(child, SIGKILL);
  for (const pid_t child : children) ::waitpid(child, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <register folder> [calls]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int calls = argc > 2 ? std::atoi(argv[2]) : 5;
  const bool busy = argc > 3 && std::string(argv[3]) == "busy";
  const std::vector<pid_t> loops = busy ? start_busy_loops() : std::vector<pid_t>{};
  if (busy) std::printf("a busy loop on each of %zu cores\n", loops.size());
  for (int call = 0; call < calls; ++call) {
    auto start = std::chrono::steady_clock::now();
    std::size_t register_bytes = 0;
    {
      auto bytes = map_register_bytes(dir);
      if (!bytes || !bytes->has_value()) {
        stop_busy_loops(loops);
        return 1;
      }
      register_bytes = (*bytes)->size();
    }
    const double read_ms = ms_since(start);

    start = std::chrono::steady_clock::now();
    const double cpu_before = cpu_ms();
    auto view = read_portfolio_view_text(dir, kCompany);
    const double view_ms = ms_since(start);
    const double view_cpu_ms = cpu_ms() - cpu_before;
    if (!view) {
      std::fprintf(stderr, "%s\n", view.error().c_str());
      stop_busy_loops(loops);
      return 1;
    }
    start = std::chrono::steady_clock::now();
    const std::string envelope = tolvar::shell::wire_envelope(tolvar::shell::WireReply(std::move(*view)));
    const double envelope_ms = ms_since(start);
    std::printf("%s call: register mapped alone %.0f ms (%.1f MB); reply text %.0f ms (processor %.0f ms); envelope %.1f ms (%.1f MB)\n",
                call == 0 ? "first" : "later", read_ms, register_bytes / 1e6, view_ms, view_cpu_ms, envelope_ms, envelope.size() / 1e6);
  }
  stop_busy_loops(loops);
  return 0;
}
