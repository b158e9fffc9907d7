/*
 * Checks the cache that maps a launch command to the path of its program. A look-up tests that the
 * stored file is still there, and an exception inside hold() turns the whole cache off. The tests
 * store real executables in a temporary folder, since made-up paths would count as stale.
 */
#include "tool_cache.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace tolvar::toolhub;
using namespace toolhub_test;

TEST(ResolvedToolCache, StoresLooksUpReplacesAndRemoves) {
  TempDir dir;
  fs::path first = put_executable(dir.path() / "a", "taxdesk");
  fs::path second = put_executable(dir.path() / "b", "taxdesk");
  ResolvedToolCache cache;
  EXPECT_FALSE(cache.look_up("launch_tax"));
  cache.store("launch_tax", first);
  ASSERT_TRUE(cache.look_up("launch_tax"));
  EXPECT_EQ(*cache.look_up("launch_tax"), first);
  cache.store("launch_tax", second);
  EXPECT_EQ(*cache.look_up("launch_tax"), second);
  cache.remove("launch_tax");
  EXPECT_FALSE(cache.look_up("launch_tax"));
  cache.remove("launch_tax");
  EXPECT_EQ(cache.size(), 0u);
}

TEST(ResolvedToolCache, AStalePathIsNotReturnedButStaysStored) {
  TempDir dir;
  fs::path taxdesk = put_executable(dir.path(), "taxdesk");
  ResolvedToolCache cache;
  cache.store("launch_tax", taxdesk);
  fs::remove(taxdesk);
  EXPECT_FALSE(cache.look_up("launch_tax"));
  // The look-up hides the entry without erasing it; that takes a remove() or a new store().
  EXPECT_EQ(cache.size(), 1u);
}

TEST(ResolvedToolCache, ABrokenLockBehavesAsAnEmptyUnchangeableCache) {
  TempDir dir;
  fs::path taxdesk = put_executable(dir.path(), "taxdesk");
  ResolvedToolCache cache;
  cache.store("launch_tax", taxdesk);
  EXPECT_THROW(cache.hold([](ResolvedToolCache::Map&) { throw std::runtime_error("holder failed"); }),
               std::runtime_error);
  EXPECT_TRUE(cache.broken());
  EXPECT_FALSE(cache.look_up("launch_tax"));
  // The file exists, so the miss on the next line comes from the broken state and not from a stale
  // path.
  cache.store("launch_vat", taxdesk);
  EXPECT_FALSE(cache.look_up("launch_vat"));
  cache.remove("launch_tax");
  // The size reads 0 although a path was stored before the failure.
  EXPECT_EQ(cache.size(), 0u);
  bool ran = false;
  cache.hold([&](ResolvedToolCache::Map&) { ran = true; });
  EXPECT_FALSE(ran);
}

TEST(ResolvedToolCache, OneCachePerProcess) {
  EXPECT_EQ(&resolved_tool_cache(), &resolved_tool_cache());
}
