// The lease import through its real command after a real start-up, on generated
// workbooks of 1,000 and 5,000 rows (or the row counts given as arguments): the
// command's wall time and the peak memory of the process that ran it. The command runs
// in the form the bridge calls it (its reply as the JSON text the window receives), not
// the value-tree form tests read. Each size runs in a child process of its own so its
// peak is its own.
//
//   build/bench/bench_lease_import [rows …]
#include "lib/leasedesk_program.h"
#include "lib/start_up.h"
#include "import_sheet_support.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tolvar::OrderedJson;

int run(int rows) {
  std::vector<std::vector<std::string>> sheet;
  sheet.reserve(static_cast<std::size_t>(rows));
  for (int i = 0; i < rows; ++i) {
    char number[32];
    std::snprintf(number, sizeof number, "IMP-%05d", i + 1);
    sheet.push_back(leasedesk::testing::valid_row(number, std::to_string(400000 + i * 10), "390000"));
  }
  const std::vector<std::uint8_t> workbook = leasedesk::testing::import_workbook(sheet);

  tolvar::testing::TempDir dir;
  tolvar::shell::Program program = leasedesk::describe_leasedesk();
  tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir.path()});
  if (auto started = leasedesk::start_up(ctx); !started) {
    std::fprintf(stderr, "start-up failed: %s\n", started.error().c_str());
    return 1;
  }
  const auto* companies = program.find_command("get_companies");
  const std::string company = companies->handler(ctx, OrderedJson::object()).value()["activeCompanyId"];
  OrderedJson request = {{"activeCompanyId", company}, {"xlsxContent", workbook}};
  const auto* import = program.find_command("import_leases");

  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const auto start = std::chrono::steady_clock::now();
  auto reply = import->wire(ctx, OrderedJson{{"request", request}});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!reply) {
    std::fprintf(stderr, "%d rows: %s\n", rows, reply.error().dump().c_str());
    return 1;
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // The reply opens with its count: {"importedCount":N,…
  const std::string& text = reply.value().text;
  const std::size_t colon = text.find(':');
  const int imported = colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
  // Processor time of all the command's threads: on a shared machine the wall clock
  // also counts the time other processes had the processors.
  const auto cpu = [](const rusage& u) {
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  std::printf("%6d rows  imported %6d  %7.2f s  (processor %6.2f s)  peak memory %6.0f MB  workbook %.1f MB  reply %.0f MB\n",
              rows, imported, seconds, cpu(usage) - cpu(before), usage.ru_maxrss / 1024.0,
              workbook.size() / 1048576.0, text.size() / 1048576.0);
  if (imported != rows) return 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {1000, 5000};
  std::printf("lease import (budget: 1,000 rows 2 s, 5,000 rows 10 s, peak memory under 500 MB)\n");
  int failed = 0;
  for (int rows : sizes) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
      const int rc = run(rows);
      std::fflush(stdout);
      std::_Exit(rc);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
