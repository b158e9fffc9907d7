#include "store/register_store.h"

#include "store/store_files.h"

#include "commands/side_by_side.h"
#include "native/file_write.h"
#include "records/register_text.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace leasedesk {

namespace {

// Leases printed side by side this many at a time, then written in register order.
constexpr std::size_t kLeasesAtATime = 64;

// The register's text into `write`, printed on a few threads: printing is most of a
// save's time at thousands of leases (each lease's value tree built and printed), and
// the leases' texts are independent. The text is never held whole.
tolvar::Status write_register_text(const LeasePortfolio& portfolio, const tolvar::PieceWriter& write) {
  const RegisterTextFrame frame = register_text_frame(portfolio);
  if (auto written = write(frame.before_leases); !written) return written;
  const std::size_t threads = threads_for_allocating_work();
  std::vector<std::string> printed;
  for (std::size_t begin = 0; begin < portfolio.leases.size(); begin += kLeasesAtATime) {
    printed.assign(std::min(kLeasesAtATime, portfolio.leases.size() - begin), std::string());
    run_side_by_side(
        printed.size(), [&](std::size_t i) { append_register_lease_text(printed[i], portfolio.leases[begin + i]); },
        threads);
    for (std::size_t i = 0; i < printed.size(); ++i) {
      if (auto written = write(register_lease_separator(begin + i == 0)); !written) return written;
      if (auto written = write(printed[i]); !written) return written;
    }
  }
  return write(frame.after_leases);
}

}  // namespace

tolvar::Result<LeasePortfolio> load_lease_portfolio(const std::filesystem::path& data_dir) {
  auto bytes = read_register_bytes(data_dir);
  if (!bytes) return tolvar::fail(bytes.error());
  if (!bytes->has_value()) return LeasePortfolio{};
  return read_register((*bytes)->view());
}

tolvar::Result<std::optional<tolvar::FileBytes>> read_register_bytes(const std::filesystem::path& data_dir) {
  auto bytes = tolvar::read_file_bytes_if_present(register_path(data_dir));
  if (!bytes) return tolvar::fail("Cannot read lease portfolio: " + bytes.error());
  return bytes;
}

tolvar::Result<std::optional<tolvar::MappedFile>> map_register_bytes(const std::filesystem::path& data_dir) {
  auto bytes = tolvar::map_file_if_present(register_path(data_dir));
  if (!bytes) return tolvar::fail("Cannot read lease portfolio: " + bytes.error());
  return bytes;
}

tolvar::Result<LeasePortfolio> read_register(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return tolvar::fail("Cannot read lease portfolio: stream did not contain valid UTF-8");
  auto portfolio = read_lease_portfolio_text(bytes);
  if (!portfolio) return tolvar::fail("Lease portfolio contains invalid JSON: " + portfolio.error());
  return portfolio;
}

tolvar::Status save_lease_portfolio(const std::filesystem::path& data_dir, const LeasePortfolio& portfolio) {
  try {
    if (portfolio.leases.empty()) return save_lease_register_text(data_dir, register_file_text(portfolio));
    return tolvar::write_pieces_atomically(
        register_path(data_dir), [&](const tolvar::PieceWriter& write) { return write_register_text(portfolio, write); });
  } catch (const std::exception& ex) {
    // Whatever was written of the text is removed with its temporary file.
    return tolvar::fail(std::string("Serialisation error: ") + ex.what());
  }
}

tolvar::Status save_lease_register_text(const std::filesystem::path& data_dir, std::string_view text) {
  return tolvar::write_bytes_atomically(register_path(data_dir), text);
}

std::unique_lock<std::mutex> hold_register_for_change() {
  static std::mutex changes;
  return std::unique_lock<std::mutex>(changes);
}

}  // namespace leasedesk
