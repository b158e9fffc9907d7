#include "commands/portfolio_view_reply.h"

#include "commands/register_spans.h"
#include "commands/side_by_side.h"
#include "native/json_reader.h"
#include "native/large_text.h"
#include "native/pages_ahead.h"
#include "records/register_entry.h"
#include "sealing/fingerprints.h"
#include "sealing/verification.h"
#include "store/register_store.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>

namespace leasedesk {
namespace {

using tolvar::JsonCursor;

// A first guess at a lease's written size where no text gives one (a lease of a few
// years of monthly rows); a view that outgrows its guess doubles its buffer.
constexpr std::size_t kViewBytesPerLease = 64 * 1024;
// The same for a register entry (ids, a few texts and the readiness sentences).
constexpr std::size_t kEntryBytesPerLease = 1024;
// How far past the view's end its buffer is faulted in ahead of the writer.
constexpr std::size_t kFaultAheadBytes = 4 * 1024 * 1024;

// One lease of the view: its compact text when it is the company's, and whether its
// result is blocked. A worker writes lease after lease into a piece it holds, leaving
// each in the lease's slot and taking back an appended one, so the buffers are
// allocated (and their memory touched) about once per thread, not once per lease.
struct Piece {
  bool listed = false;
  bool blocking = false;
  std::string id;
  std::string text;
};

void write_piece(Piece& piece, const LeaseRecord& lease, const LeaseCalculationContext& active, ViewForm form) {
  piece.listed = false;
  piece.blocking = false;
  piece.id.clear();
  piece.text.clear();
  if (!lease.company_id || *lease.company_id != active.company_id) return;
  const ResultReadiness readiness = verify_saved_result(lease, active);
  piece.listed = true;
  piece.blocking = readiness.blocking;
  if (piece.blocking) piece.id = lease.id;
  if (form == ViewForm::kWhole) {
    write_compact_view(piece.text, lease, readiness);
  } else {
    write_register_entry(piece.text, lease, readiness);
  }
}

// The view's first guess at its size: the register text's own size for whole leases
// (the view is smaller than the indented register), a little per lease for entries.
std::size_t view_estimate(ViewForm form, std::size_t count, std::size_t register_bytes) {
  return form == ViewForm::kWhole ? register_bytes : kEntryBytesPerLease * count;
}

// The view written in register order while its leases are read, verified and written
// side by side on a few threads: a worker takes the next lease, writes it into a piece
// of its own and leaves that in the lease's slot; whichever worker finds the next piece
// in order ready appends every ready piece after it, while the others go on writing. No
// worker ever waits for another: on a busy machine a worker the scheduler has put aside
// only leaves its slot empty for a while, and the pieces after it are held until it is
// back, so the run is never slower than the same leases written on one thread. Appended
// pieces are kept for reuse, so the buffers are allocated (and their memory touched)
// about once per thread, not once per lease. The view's buffer is reserved from
// `estimate` bytes and marked for large pages. `write(i, piece)` fills the piece of
// lease i, or answers false when the lease cannot be read (the view is then none); the
// first exception ends the run and is thrown here.
template <class Write>
std::optional<tolvar::shell::JsonText> write_view(std::uint32_t schema_version, std::string_view register_name,
                                                  std::size_t count, std::size_t estimate, Write&& write) {
  std::string out;
  tolvar::reserve_large(out, estimate + register_name.size() + 256 + tolvar::shell::kReplyEnvelopeBytes);
  CompactObject view(out);
  view["schemaVersion"].put(schema_version);
  view["registerName"].put(register_name);
  view["leases"];
  out.push_back('[');
  std::vector<std::string> blocking;
  // Workers fault in the view's buffer ahead of the appender between their leases.
  tolvar::PagesAhead ahead(kFaultAheadBytes);
  ahead.follow(out);

  std::atomic<bool> stop{false};
  std::exception_ptr failure;
  std::mutex failure_mutex;
  const auto failed = [&] {
    std::lock_guard<std::mutex> lock(failure_mutex);
    if (!failure) failure = std::current_exception();
    stop = true;
  };

  const std::size_t threads = threads_for(count, threads_for_allocating_work());
  struct Slot {
    Piece piece;
    bool ready = false;  // holds its lease's piece, not yet appended
  };
  std::vector<Slot> slots(count);
  std::vector<Piece> spare;  // appended pieces, their buffers kept for the next leases
  std::mutex slots_mutex;
  std::size_t turn = 0;  // the lease whose piece goes in next
  bool appending = false;
  std::size_t appended = 0;

  // Appends a ready piece; called by the one appending worker, outside the lock (no
  // other worker touches a slot once it is ready).
  const auto append = [&](const Piece& piece) {
    if (!piece.listed || stop) return;
    try {
      if (out.capacity() - out.size() < piece.text.size() + 1) {
        ahead.leave();
        tolvar::reserve_large(out, std::max(out.capacity() * 2, out.size() + piece.text.size() + 1));
        ahead.follow(out);
      }
      if (appended++ > 0) out.push_back(',');
      out += piece.text;
      ahead.written(out.size());
      if (piece.blocking) blocking.push_back(piece.id);
    } catch (...) {
      failed();
    }
  };

  // Lease i's piece goes into its slot (an unlisted one when it was not written, so
  // that the leases after it are still appended), and its worker appends whatever is
  // ready in order unless another worker already does. The worker takes back a spare
  // piece, with its buffers, to write into next.
  const auto deposit = [&](std::size_t i, Piece& piece) {
    std::unique_lock<std::mutex> lock(slots_mutex);
    std::swap(slots[i].piece, piece);
    slots[i].ready = true;
    if (!spare.empty()) {
      piece = std::move(spare.back());
      spare.pop_back();
    }
    if (appending) return;
    appending = true;
    while (turn < count && slots[turn].ready) {
      Slot& next = slots[turn];
      lock.unlock();
      append(next.piece);
      lock.lock();
      next.ready = false;
      try {
        spare.push_back(std::move(next.piece));
      } catch (...) {
        // Out of memory for the spare list: the piece's buffers are simply freed.
        next.piece = Piece{};
      }
      ++turn;
    }
    appending = false;
  };

  std::atomic<std::size_t> next{0};
  std::atomic<bool> unreadable{false};
  const auto run = [&] {
    Piece piece;
    for (std::size_t i; !stop && (i = next++) < count;) {
      bool written = false;
      try {
        written = write(i, piece);
        if (!written) {
          unreadable = true;
          stop = true;
        }
      } catch (...) {
        failed();
      }
      if (!written) piece.listed = false;
      deposit(i, piece);
      ahead.fault_next();
    }
  };
  run_on_threads(threads, run);
  if (failure) std::rethrow_exception(failure);
  if (unreadable) return std::nullopt;

  out.push_back(']');
  view["authoritativeSummariesAvailable"].put(blocking.empty());
  view["blockingLeaseIds"].put(blocking);
  view.close();
  return tolvar::shell::JsonText{std::move(out)};
}

// The register's leases read side by side, each verified and written as soon as it
// is read. None on anything the register reader would not take without question: the
// caller then reads the register the usual way, which names the problem.
std::optional<tolvar::shell::JsonText> read_view_side_by_side(std::string_view text,
                                                              const LeaseCalculationContext& active, ViewForm form) {
  auto spans = register_spans(text);
  if (!spans) return std::nullopt;
  const std::vector<std::string_view>& leases = spans->leases;
  return write_view(spans->schema_version, spans->register_name, leases.size(),
                    view_estimate(form, leases.size(), text.size()), [&](std::size_t i, Piece& piece) {
                      JsonCursor cursor(leases[i], 2);
                      LeaseRecord lease;
                      if (!scan_lease_record(cursor, lease) || !cursor.finish()) return false;
                      write_piece(piece, lease, active, form);
                      return true;
                    });
}

}  // namespace

tolvar::shell::JsonText portfolio_view_text(const LeasePortfolio& portfolio, const CompanyProfile& company,
                                            ViewForm form) {
  const LeaseCalculationContext active = context_for_company(company);
  const std::size_t count = portfolio.leases.size();
  auto view = write_view(portfolio.schema_version, portfolio.register_name, count,
                         view_estimate(form, count, kViewBytesPerLease * count), [&](std::size_t i, Piece& piece) {
                           write_piece(piece, portfolio.leases[i], active, form);
                           return true;
                         });
  return std::move(*view);
}

tolvar::Result<tolvar::shell::JsonText> read_portfolio_view_text(const std::filesystem::path& data_dir,
                                                                 const CompanyProfile& company, ViewForm form) {
  auto bytes = map_register_bytes(data_dir);
  if (!bytes) return tolvar::fail(bytes.error());
  if (!bytes->has_value()) return portfolio_view_text(LeasePortfolio{}, company, form);
  const std::string_view text = (*bytes)->view();
  if (auto view = read_view_side_by_side(text, context_for_company(company), form)) return std::move(*view);
  // A register the pass above does not take is read whole, which refuses it exactly
  // as loading it always has (or, for a form only the whole reader takes, gives the
  // same view).
  auto portfolio = read_register(text);
  if (!portfolio) return tolvar::fail(portfolio.error());
  return portfolio_view_text(*portfolio, company, form);
}

}  // namespace leasedesk
