#include "commands/portfolio_view_reply.h"

#include "native/json_reader.h"
#include "native/json_spans.h"
#include "sealing/fingerprints.h"
#include "sealing/verification.h"
#include "store/register_store.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace leasedesk {
namespace {

using tolvar::JsonCursor;

// Runs `work(i)` for i in [0, count) on a few threads; the first exception ends the
// run and is thrown here.
template <class Work>
void side_by_side(std::size_t count, Work&& work) {
  const std::size_t threads = std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 8});
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  const auto run = [&] {
    try {
      for (std::size_t i; !stop && (i = next++) < count;) work(i);
    } catch (...) {
      std::lock_guard<std::mutex> lock(failure_mutex);
      if (!failure) failure = std::current_exception();
      stop = true;
    }
  };
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
  run();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

// One lease of the view: its compact text when it is the company's, and whether its
// result is blocked.
struct Piece {
  bool listed = false;
  bool blocking = false;
  std::string id;
  std::string text;
};

Piece view_piece(const LeaseRecord& lease, const LeaseCalculationContext& active) {
  Piece piece;
  if (!lease.company_id || *lease.company_id != active.company_id) return piece;
  const ResultReadiness readiness = verify_saved_result(lease, active);
  piece.listed = true;
  piece.blocking = readiness.blocking;
  if (piece.blocking) piece.id = lease.id;
  write_compact_view(piece.text, lease, readiness);
  return piece;
}

// The whole view from its pieces in register order: the members in the order
// write_compact(LeasePortfolioView) writes them, each lease's text copied once.
tolvar::shell::JsonText assemble(std::uint32_t schema_version, std::string_view register_name,
                                 std::vector<Piece>& pieces) {
  std::size_t size = register_name.size() + 160;
  std::vector<std::string> blocking;
  for (const Piece& piece : pieces) {
    size += piece.text.size() + 1;
    if (piece.blocking) blocking.push_back(piece.id);
  }
  size += 41 * blocking.size();
  std::string out;
  out.reserve(size);
  CompactObject view(out);
  view["schemaVersion"].put(schema_version);
  view["registerName"].put(register_name);
  view["leases"];
  out.push_back('[');
  bool first = true;
  for (Piece& piece : pieces) {
    if (!piece.listed) continue;
    if (!first) out.push_back(',');
    first = false;
    out += piece.text;
    piece.text = std::string();
  }
  out.push_back(']');
  view["authoritativeSummariesAvailable"].put(blocking.empty());
  view["blockingLeaseIds"].put(blocking);
  view.close();
  return {std::move(out)};
}

// Reads the register's object form as the register reader does (each member at most
// once, unknown members skipped but checked, the same depth limit), its leases side
// by side, each verified and written as soon as it is read. None on anything that
// reader would not take without question: the caller then reads the register the
// usual way, which names the problem.
std::optional<tolvar::shell::JsonText> read_view_side_by_side(std::string_view text,
                                                              const LeaseCalculationContext& active) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return std::nullopt;
  auto members = tolvar::json_object_members(text, "leases");
  if (!members) return std::nullopt;
  LeasePortfolio defaults;
  std::uint32_t schema_version = defaults.schema_version;
  std::string register_name = defaults.register_name;
  std::vector<std::string_view> leases;
  bool seen[3] = {};
  tolvar::JsonKeySet unknown;
  for (tolvar::JsonMemberSpan& member : *members) {
    const int known = member.key == "schemaVersion" ? 0 : member.key == "registerName" ? 1 : member.key == "leases" ? 2 : -1;
    JsonCursor cursor(member.value, 1);
    if (known < 0) {
      std::string_view skipped;
      if (!unknown.insert(member.key) || !cursor.skip_value(skipped) || !cursor.finish()) return std::nullopt;
      continue;
    }
    if (seen[known]) return std::nullopt;
    seen[known] = true;
    if (known == 0 && !(TextReader<std::uint32_t>::read(cursor, schema_version) && cursor.finish())) return std::nullopt;
    if (known == 1 && !(TextReader<std::string>::read(cursor, register_name) && cursor.finish())) return std::nullopt;
    if (known == 2) {
      if (!member.split) return std::nullopt;
      leases = std::move(member.elements);
    }
  }
  std::vector<Piece> pieces(leases.size());
  std::atomic<bool> refused{false};
  side_by_side(leases.size(), [&](std::size_t i) {
    JsonCursor cursor(leases[i], 2);
    LeaseRecord lease;
    if (!scan_lease_record(cursor, lease) || !cursor.finish()) {
      refused = true;
      return;
    }
    pieces[i] = view_piece(lease, active);
  });
  if (refused) return std::nullopt;
  return assemble(schema_version, register_name, pieces);
}

}  // namespace

tolvar::shell::JsonText portfolio_view_text(const LeasePortfolio& portfolio, const CompanyProfile& company) {
  const LeaseCalculationContext active = context_for_company(company);
  std::vector<Piece> pieces(portfolio.leases.size());
  side_by_side(pieces.size(), [&](std::size_t i) { pieces[i] = view_piece(portfolio.leases[i], active); });
  return assemble(portfolio.schema_version, portfolio.register_name, pieces);
}

tolvar::Result<tolvar::shell::JsonText> read_portfolio_view_text(const std::filesystem::path& data_dir,
                                                                 const CompanyProfile& company) {
  auto bytes = read_register_bytes(data_dir);
  if (!bytes) return tolvar::fail(bytes.error());
  if (!bytes->has_value()) return portfolio_view_text(LeasePortfolio{}, company);
  const std::string_view text = (*bytes)->view();
  if (auto view = read_view_side_by_side(text, context_for_company(company))) return std::move(*view);
  // A register the pass above does not take is read whole, which refuses it exactly
  // as loading it always has (or, for a form only the whole reader takes, gives the
  // same view).
  auto portfolio = read_register(text);
  if (!portfolio) return tolvar::fail(portfolio.error());
  return portfolio_view_text(*portfolio, company);
}

}  // namespace leasedesk
