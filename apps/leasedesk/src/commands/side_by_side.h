#pragma once
// Independent pieces of one command's work run on a few threads of their own, for
// work that is heavy per piece (a lease calculated and sealed, a stored result
// verified). The pieces write only their own slots; the caller reads them afterwards
// in order.

#include "native/process_limits.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace leasedesk {

using tolvar::threads_for_allocating_work;

// Runs `worker()` on this thread and on up to `threads` - 1 more, and returns when all
// of them have finished. A thread that cannot be started leaves its share of the work
// to the others, so a worker must take its pieces from a shared counter.
template <class Worker>
void run_on_threads(std::size_t threads, const Worker& worker) {
  std::vector<std::thread> helpers;
  try {
    helpers.reserve(threads);
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(worker);
  } catch (const std::system_error&) {
    // No more threads to be had (a capped address space, for instance).
  } catch (const std::bad_alloc&) {
  }
  worker();
  for (std::thread& helper : helpers) helper.join();
}

// How many threads `count` pieces of work get: no more than the processor has, nor
// than there are pieces, nor than `most_threads`.
inline std::size_t threads_for(std::size_t count, std::size_t most_threads) {
  return std::min<std::size_t>({count, std::max(1u, std::thread::hardware_concurrency()), std::max<std::size_t>(1, most_threads)});
}

// Runs `work(i)` for every i in [0, count), each once, on this thread and up to
// `most_threads` - 1 more (see `threads_for`). The first exception a piece throws stops
// the pieces not yet begun and is thrown here once all threads have finished.
template <class Work>
void run_side_by_side(std::size_t count, Work&& work, std::size_t most_threads = 8) {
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
  run_on_threads(threads_for(count, most_threads), run);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace leasedesk
