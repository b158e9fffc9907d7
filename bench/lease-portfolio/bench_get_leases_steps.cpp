// get_leases's steps in one fresh process, on a register folder bench_lease_portfolio
// made (its company): the mapping of the register file, the whole reply text (read,
// verification and writing), and the bridge's envelope around it, each in wall time.
// The reply text's processor time (every thread of the process) is printed too: on a
// shared machine the wall time follows the load, the processor time much less.
// The first call of a process is printed apart from the later ones: the page's start
// asks once, of a program that has just started, so the first is the one that counts.
//   build/bench/bench_get_leases_steps <register folder> [calls, default 5]
#include "commands/portfolio_view_reply.h"
#include "shell/bridge.h"
#include "store/register_store.h"

#include <chrono>
#include <sys/resource.h>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <register folder> [calls]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int calls = argc > 2 ? std::atoi(argv[2]) : 5;
  for (int call = 0; call < calls; ++call) {
    auto start = std::chrono::steady_clock::now();
    std::size_t register_bytes = 0;
    {
      auto bytes = map_register_bytes(dir);
      if (!bytes || !bytes->has_value()) return 1;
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
      return 1;
    }
    start = std::chrono::steady_clock::now();
    const std::string envelope = tolvar::shell::wire_envelope(tolvar::shell::WireReply(std::move(*view)));
    const double envelope_ms = ms_since(start);
    std::printf("%s call: register mapped alone %.0f ms (%.1f MB); reply text %.0f ms (processor %.0f ms); envelope %.1f ms (%.1f MB)\n",
                call == 0 ? "first" : "later", read_ms, register_bytes / 1e6, view_ms, view_cpu_ms, envelope_ms, envelope.size() / 1e6);
  }
  return 0;
}
