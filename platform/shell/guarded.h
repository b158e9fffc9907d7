#pragma once
// Managed state behind one lock that remembers a holder's abnormal end. A command
// that ends by an exception while it holds the lock poisons it; every later
// lock() then fails with the program's own sentence until the process restarts.

#include "native/result.h"

#include <exception>
#include <mutex>
#include <string>
#include <utility>

namespace tolvar::shell {

template <class T>
class Guarded {
 public:
  // `poisoned_message` is the error every lock() answers once poisoned,
  // e.g. "Company state lock poisoned.".
  explicit Guarded(std::string poisoned_message, T value = T{})
      : poisoned_message_(std::move(poisoned_message)), value_(std::move(value)) {}

  class Lock {
   public:
    Lock(Lock&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)), lock_(std::move(other.lock_)), exceptions_(other.exceptions_) {}
    Lock& operator=(Lock&&) = delete;
    ~Lock() {
      if (owner_ != nullptr && std::uncaught_exceptions() > exceptions_) owner_->poisoned_ = true;
    }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Lock(Guarded& owner)
        : owner_(&owner), lock_(owner.mutex_), exceptions_(std::uncaught_exceptions()) {}
    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_;
  };

  // Blocks until the lock is free; fails when an earlier holder ended abnormally.
  Result<Lock> lock() {
    Lock held(*this);
    if (poisoned_) return fail(poisoned_message_);
    return Result<Lock>(std::move(held));
  }

  bool poisoned() {
    std::lock_guard<std::mutex> g(mutex_);
    return poisoned_;
  }

 private:
  std::string poisoned_message_;
  std::mutex mutex_;
  bool poisoned_ = false;
  T value_;
};

}  // namespace tolvar::shell
