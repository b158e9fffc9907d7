#include "store/register_store.h"

#include "store/store_files.h"

#include "native/file_write.h"
#include "records/register_text.h"

#include <exception>

namespace leasedesk {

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
  std::string text;
  try {
    text = register_file_text(portfolio);
  } catch (const std::exception& ex) {
    return tolvar::fail(std::string("Serialisation error: ") + ex.what());
  }
  return save_lease_register_text(data_dir, text);
}

tolvar::Status save_lease_register_text(const std::filesystem::path& data_dir, std::string_view text) {
  return tolvar::write_bytes_atomically(register_path(data_dir), text);
}

std::unique_lock<std::mutex> hold_register_for_change() {
  static std::mutex changes;
  return std::unique_lock<std::mutex>(changes);
}

}  // namespace leasedesk
