// Faulting a long text's buffer in ahead of its writer: the pages within the lead
// become resident, none past it, and the text itself is never changed.
#include "native/pages_ahead.h"

#include "native/large_text.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace tolvar {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

// How many of the 4 KiB pages of [from, to) are resident.
std::size_t resident_pages(const char* from, const char* to) {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(from) / page * page;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(to) / page * page;
  std::vector<unsigned char> in((end - begin) / page);
  if (in.empty() || ::mincore(reinterpret_cast<void*>(begin), end - begin, in.data()) != 0) return 0;
  std::size_t count = 0;
  for (const unsigned char c : in) count += c & 1;
  return count;
}

TEST(PagesAhead, FaultsWithinTheLeadAndLeavesTheTextAlone) {
  std::string text = "[\"start\"";
  reserve_large(text, 64 * kMiB);
  PagesAhead ahead(8 * kMiB);
  ahead.follow(text);
  std::size_t faulted = 0;
  while (ahead.fault_next()) ++faulted;
#ifdef MADV_POPULATE_WRITE
  if (faulted == 0) GTEST_SKIP() << "this kernel cannot fault memory ahead";
  EXPECT_LE(faulted, 5u);  // 8 MiB in 2 MiB steps, from the first 2 MiB boundary on
  EXPECT_EQ(text, "[\"start\"");
  const char* base = text.data();
  EXPECT_GE(resident_pages(base + 2 * kMiB, base + 8 * kMiB), 6 * kMiB / 4096 - 512);
  EXPECT_EQ(resident_pages(base + 12 * kMiB, base + 60 * kMiB), 0u);

  // The writer moves on: so does the lead.
  text.append(20 * kMiB, 'x');
  ahead.written(text.size());
  while (ahead.fault_next()) {
  }
  EXPECT_GE(resident_pages(base + 22 * kMiB, base + 28 * kMiB), 6 * kMiB / 4096 - 512);
  EXPECT_EQ(resident_pages(base + 32 * kMiB, base + 60 * kMiB), 0u);
  EXPECT_EQ(text.size(), 20 * kMiB + 8);
  EXPECT_EQ(text.substr(0, 8), "[\"start\"");

  // A buffer about to move is left alone, then followed from its new end.
  ahead.leave();
  EXPECT_FALSE(ahead.fault_next());
  reserve_large(text, 128 * kMiB);
  ahead.follow(text);
  EXPECT_TRUE(ahead.fault_next());
#else
  EXPECT_EQ(faulted, 0u);
#endif
}

}  // namespace
}  // namespace tolvar
