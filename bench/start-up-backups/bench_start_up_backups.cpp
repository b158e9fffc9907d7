// Start-up backups of an unchanged register: a register of sealed leases (made by
// importing a generated workbook; 1,000 leases unless given), then 31 start-ups one
// minute apart. Prints the backups kept, the distinct files behind them and their
// space beside the register's, and the time of one start-up.
//
//   build/bench/bench_start_up_backups [leases]
#include "lib/leasedesk_program.h"
#include "lib/start_up.h"
#include "import_sheet_support.h"
#include "native/testing/temp_dir.h"
#include "shell/context.h"
#include "store/store_files.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {
using tolvar::OrderedJson;
namespace fs = std::filesystem;
}  // namespace

// The import runs through the program's own commands to get a real register, then prepare_store
// alone is timed against the folder it left. A failed step ends the run with 1 before any figures
// are printed.
int main(int argc, char** argv) {
  const int leases = argc > 1 ? std::atoi(argv[1]) : 1000;
  tolvar::testing::TempDir dir;
  {
    // This block ends the rows, the program and its context before the timed starts, so none of
    // them is still alive while prepare_store works on the same folder.
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < leases; ++i) rows.push_back(leasedesk::testing::valid_row("B-" + std::to_string(i + 1)));
    tolvar::shell::Program program = leasedesk::describe_leasedesk();
    tolvar::shell::Context ctx(program, tolvar::shell::Platform{.data_dir_override = dir.path()});
    if (!leasedesk::start_up(ctx)) return 1;
    // The import request has to name a company, so the active one is asked for first.
    const std::string company = program.find_command("get_companies")->handler(ctx, OrderedJson::object()).value()["activeCompanyId"];
    OrderedJson request = {{"activeCompanyId", company}, {"xlsxContent", leasedesk::testing::import_workbook(rows)}};
    auto imported = program.find_command("import_leases")->handler(ctx, OrderedJson{{"request", request}});
    if (!imported) {
      std::fprintf(stderr, "import failed: %s\n", imported.error().dump().c_str());
      return 1;
    }
  }
  // The starts run back to back; only the time handed to prepare_store moves. Start 0 gets `first`
  // and start 30 gets `first` plus 30 minutes, while the steady clock measures the real duration.
  const auto first = std::chrono::system_clock::now();
  double slowest = 0, total = 0;
  for (int start = 0; start < 31; ++start) {
    const auto began = std::chrono::steady_clock::now();
    auto prepared = leasedesk::prepare_store(dir.path(), first + std::chrono::minutes(start));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    if (!prepared) {
      std::fprintf(stderr, "start-up failed: %s\n", prepared.error().c_str());
      return 1;
    }
    total += seconds;
    slowest = std::max(slowest, seconds);
  }
  // Keyed by inode, so backup names that are hard links to one file count once: three names for
  // one inode add 3 to `entries` and 1 to `distinct`.
  std::map<ino_t, std::uintmax_t> distinct;
  int entries = 0;
  for (const auto& entry : fs::directory_iterator(leasedesk::backups_path(dir.path()))) {
    if (!entry.path().filename().string().starts_with("register_backup_")) continue;
    struct stat info {};
    if (::stat(entry.path().c_str(), &info) != 0) return 1;
    ++entries;
    // st_blocks counts units of 512 bytes whatever the file system's block size, so 8 blocks are
    // 4,096 bytes. This is the space allocated, not the file's length.
    distinct[info.st_ino] = static_cast<std::uintmax_t>(info.st_blocks) * 512;
  }
  std::uintmax_t space = 0;
  for (const auto& [inode, bytes] : distinct) space += bytes;
  // This is a length, while `space` is allocated blocks, so one full copy can print as slightly
  // more than 1.00 registers.
  const auto register_bytes = fs::file_size(leasedesk::register_path(dir.path()));
  std::printf("%d leases, register %.1f MB; 31 starts: %d register backups, %zu distinct files taking %.1f MB on disk "
              "(%.2f registers); start-up %.2f s on average, %.2f s at most\n",
              leases, register_bytes / 1048576.0, entries, distinct.size(), space / 1048576.0,
              static_cast<double>(space) / static_cast<double>(register_bytes), total / 31, slowest);
  return 0;
}
