// kill -9 during start-ups and saves: a child process starts leasedesk on one app
// data folder (the real start-up hook: backups, workspace, audit event) and saves
// leases through the real save_lease command, reporting each acknowledged save on a
// pipe; the parent kills it at a random moment, checks that the register and the
// workspace read and hold every acknowledged save, and starts the next child.
//
//   build/bench/bench_store_kill [kills=200] [longest delay in ms=1500] [folder]
#include "lib/leasedesk_program.h"
#include "lib/start_up.h"
#include "records/lease_record.h"
#include "records/workspace.h"
#include "native/file_read.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "store/backups.h"
#include "store/store_files.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

namespace {

using tolvar::OrderedJson;
namespace fs = std::filesystem;

// The number is spliced into the JSON text without escaping, so it must hold no quotes or
// backslashes; the "K-7" form used here has none.
OrderedJson lease_input(const std::string& number) {
  return OrderedJson::parse(R"({
    "framework": "fullIfrs",
    "contract": {"leaseNumber": ")" + number + R"(", "provider": "Cape Office Parks (Pty) Ltd",
                 "startDate": "2025-01-01", "contractEndDate": "2025-12-31", "assetValue": 54000},
    "financial": {"borrowingRatePercent": 11.25, "paymentFrequency": "arrears", "paymentInterval": "monthly",
                  "paymentAmount": 4500, "rateSource": "incrementalBorrowing"},
    "ifrs16Exemptions": {"shortTermExemption": true, "lowValueExemption": false},
    "modifications": []
  })");
}

// One child's life: start up, then save new leases until killed. Writes "<number>\n"
// after each acknowledged save.
[[noreturn]] void run_child(const fs::path& dir, int out, int first_number) {
  // The child leaves only through _Exit or the kill. Neither unwinds the stack or runs exit
  // handlers, so the copies it got from fork, such as the parent's temporary folder object, are
  // never destroyed here. Codes 2 to 5 tell which step failed.
  tolvar::shell::Program program = leasedesk::describe_leasedesk();
  tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir});
  if (auto started = leasedesk::start_up(ctx); !started) {
    std::fprintf(stderr, "start-up failed: %s\n", started.error().c_str());
    std::_Exit(2);
  }
  const auto* companies = program.find_command("get_companies");
  const auto* save = program.find_command("save_lease");
  auto workspace = companies->handler(ctx, OrderedJson::object());
  if (!workspace) std::_Exit(3);
  const std::string company = workspace.value()["activeCompanyId"];
  // The loop has no end of its own: the parent's SIGKILL stops it, or a failed save or write does.
  for (int n = first_number;; ++n) {
    const std::string number = "K-" + std::to_string(n);
    OrderedJson args = {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", lease_input(number)}}}};
    auto saved = save->handler(ctx, args);
    if (!saved) {
      std::fprintf(stderr, "save failed: %s\n", saved.error().dump().c_str());
      std::_Exit(4);
    }
    // The line goes out only after the handler has answered success, so a number on the pipe
    // stands for a finished save. The parent reads nothing until the child is dead; should the
    // pipe fill up, the child waits in this write until it is killed.
    const std::string line = std::to_string(n) + "\n";
    if (::write(out, line.data(), line.size()) < 0) std::_Exit(5);
  }
}

// What one look at the folder found. `missing` counts acknowledged numbers absent from the
// register, while `leases` counts all it holds, which can be more, since a save may land without
// its acknowledgement.
struct Check {
  bool register_reads = false;
  bool workspace_reads = false;
  std::size_t missing = 0;
  std::size_t leases = 0;
};

Check check(const fs::path& dir, const std::set<int>& acknowledged) {
  Check result;
  // A register that does not exist yet passes, as a kill can come before the first write. If saves
  // had been acknowledged by then, they still show up as missing below.
  result.register_reads = !fs::exists(leasedesk::register_path(dir)) ||
                          !leasedesk::register_file_problem(leasedesk::register_path(dir));
  // Before the first start has written it there is no workspace yet.
  result.workspace_reads = !fs::exists(leasedesk::workspace_path(dir)) ||
                           !leasedesk::workspace_file_problem(leasedesk::workspace_path(dir));
  std::set<std::string> numbers;
  // When the register cannot be read or parsed, `numbers` stays empty and every acknowledged save
  // counts as missing.
  if (auto text = tolvar::read_file_if_present(leasedesk::register_path(dir)); text && text->has_value()) {
    if (auto portfolio = leasedesk::read_lease_portfolio_text(**text)) {
      for (const auto& lease : portfolio->leases) numbers.insert(lease.input.contract.lease_number);
      result.leases = portfolio->leases.size();
    }
  }
  for (int n : acknowledged) {
    if (!numbers.contains("K-" + std::to_string(n))) ++result.missing;
  }
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
  tolvar::testing::TempDir temp;
  const int longest_ms = argc > 2 ? std::atoi(argv[2]) : 1500;
  const fs::path dir = argc > 3 ? fs::path(argv[3]) : temp.path();
  fs::create_directories(dir);
  // The fixed seed gives the same sequence of delays on every run with the same arguments; where
  // each kill lands still depends on the machine's timing.
  std::mt19937 random(20261214);
  // Drawn in microseconds for usleep: a longest delay of 1500 ms gives 0 to 1,500,000, so some
  // kills land before start-up has finished.
  std::uniform_int_distribution<int> delay_us(0, longest_ms * 1000);

  // Grows over all rounds, so each check also covers the saves of earlier children.
  std::set<int> acknowledged;
  int next_number = 1;
  int bad_register = 0, bad_workspace = 0, lost = 0, crashed = 0, during_start = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int round = 0; round < kills; ++round) {
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0) return 1;
    // Each round has its own process and pipe. The parent must close its copy of the write end, or
    // the read loop below would never see the end of the data.
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe_ends[0]);
      // Never returns, so the child cannot fall through into the parent's part of the loop.
      run_child(dir, pipe_ends[1], next_number);
    }
    ::close(pipe_ends[1]);
    ::usleep(static_cast<useconds_t>(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that had already exited by itself keeps its own status despite the late kill, so a
    // failed start-up or save is counted here.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) ++crashed;
    std::string text;
    char buffer[4096];
    // The child is dead and the parent's write end is closed, so read drains what is left in the
    // pipe and then returns 0.
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_ends[0]);
    int saves_this_round = 0;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      if (end == std::string::npos) break;  // a line cut by the kill was never acknowledged
      const int n = std::atoi(text.substr(at, end - at).c_str());
      acknowledged.insert(n);
      // With "5\n6\n" on the pipe this ends at 7, and the step after the loop makes it 8. Number 7
      // may already be in the register without an acknowledgement, so the next child must not use
      // it again.
      next_number = std::max(next_number, n + 1);
      ++saves_this_round;
      at = end + 1;
    }
    // Numbers a killed save may have written without acknowledging are skipped.
    next_number += 1;
    // Counts any round without an acknowledgement, including one killed in the middle of its first
    // save.
    if (saves_this_round == 0) ++during_start;
    const Check found = check(dir, acknowledged);
    if (!found.register_reads) ++bad_register;
    if (!found.workspace_reads) ++bad_workspace;
    // Counts rounds, not saves: one save that stays missing adds 1 in each later round too.
    if (found.missing > 0) ++lost;
    if (!found.register_reads || !found.workspace_reads || found.missing > 0) {
      std::printf("round %d: register %s, workspace %s, %zu acknowledged saves missing\n", round,
                  found.register_reads ? "reads" : "DAMAGED", found.workspace_reads ? "reads" : "DAMAGED",
                  found.missing);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  // Checked once more for the final lease count, which the loop does not keep.
  const Check last = check(dir, acknowledged);
  std::size_t backups = 0;
  // Counts every entry of the folder, whatever its kind; the cast only quiets the unused variable
  // warning.
  for (const auto& entry : fs::directory_iterator(leasedesk::backups_path(dir))) (void)entry, ++backups;
  std::printf("kill -9 loop: %d kills in %.1f s (%d before the first save), %zu acknowledged saves, %zu leases in "
              "the register, %zu files in backups/\n",
              kills, seconds, during_start, acknowledged.size(), last.leases, backups);
  std::printf("rounds with: register damaged %d, workspace damaged %d, acknowledged save lost %d, child ended "
              "otherwise %d\n",
              bad_register, bad_workspace, lost, crashed);
  // Any damaged file, lost save or child that ended by itself makes the exit code 1, so a script
  // can rely on it.
  return bad_register + bad_workspace + lost + crashed == 0 ? 0 : 1;
}
