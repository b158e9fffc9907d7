/*
 * Pins down when a Guarded value becomes poisoned: when an exception unwinds through a scope that
 * still holds the lock, and not when an error is returned or the lock was released before the
 * throw. Once poisoned, lock() answers with the message given at construction instead of the
 * value.
 */
#include "shell/guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tolvar::shell {
namespace {

TEST(Guarded, LockGivesTheValueAndReleasesIt) {
  Guarded<int> state("State lock poisoned.", 1);
  {
    // The block ends the first hold before the second lock() is taken, and the second must see 1 +
    // 1 = 2.
    auto held = state.lock();
    ASSERT_TRUE(held.ok());
    **held += 1;
  }
  auto again = state.lock();
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(**again, 2);
}

TEST(Guarded, AnsweredErrorWhileHoldingDoesNotPoison) {
  Guarded<int> state("State lock poisoned.");
  auto work = [&]() -> Status {
    auto held = state.lock();
    if (!held) return fail(held.error());
    return fail("Rule failure, answered normally.");
  };
  EXPECT_EQ(work().error(), "Rule failure, answered normally.");
  EXPECT_TRUE(state.lock().ok());
  EXPECT_FALSE(state.poisoned());
}

TEST(Guarded, AbnormalEndWhileHoldingPoisonsForGood) {
  Guarded<int> state("Company state lock poisoned.", 5);
  EXPECT_THROW(
      {
        auto held = state.lock();
        **held = 99;
        throw std::runtime_error("boom");
      },
      std::runtime_error);
  EXPECT_TRUE(state.poisoned());
  // Repeated attempts show that reporting the error does not clear the poisoned state.
  for (int i = 0; i < 3; ++i) {
    auto again = state.lock();
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error(), "Company state lock poisoned.");
  }
}

TEST(Guarded, ExceptionRaisedWithoutTheLockDoesNotPoison) {
  Guarded<int> state("poisoned");
  EXPECT_THROW(
      {
        { auto held = state.lock(); }
        throw std::runtime_error("after release");
      },
      std::runtime_error);
  EXPECT_FALSE(state.poisoned());
}

}  // namespace
}  // namespace tolvar::shell
