#pragma once
// Another process holding a lock file, for tests of the cross-process lock: started
// with the holder helper (see tests/file_lock_holder.cpp), it holds the lock from
// the moment start() answers until release() or the end of the test.

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tolvar::testing {

class LockHolder {
 public:
  LockHolder(std::filesystem::path helper, std::filesystem::path lock_file, bool close_other = false)
      : helper_(std::move(helper)), lock_file_(std::move(lock_file)), close_other_(close_other) {}
  ~LockHolder() {
    release();
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Starts the helper and waits until it says it holds the lock; false when it ended first.
  bool start() {
    int to_child[2];
    int from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    posix_spawn_file_actions_addclose(&actions, to_child[1]);
    posix_spawn_file_actions_addclose(&actions, from_child[0]);
    std::vector<std::string> args = {helper_.string(), lock_file_.string()};
    if (close_other_) args.emplace_back("--close-other");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = ::posix_spawn(&pid_, helper_.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(to_child[0]);
    ::close(from_child[1]);
    if (rc != 0) {
      pid_ = -1;
      ::close(to_child[1]);
      ::close(from_child[0]);
      return false;
    }
    input_ = to_child[1];
    std::string said;
    char c = 0;
    while (::read(from_child[0], &c, 1) == 1 && c != '\n') said.push_back(c);
    ::close(from_child[0]);
    return said == "held";
  }

  // Lets the helper drop the lock and end, and waits for it.
  void release() {
    if (input_ >= 0) {
      [[maybe_unused]] auto n = ::write(input_, "\n", 1);
      ::close(input_);
      input_ = -1;
    }
    if (pid_ > 0) {
      int status = 0;
      ::waitpid(pid_, &status, 0);
      pid_ = -1;
    }
  }

 private:
  std::filesystem::path helper_;
  std::filesystem::path lock_file_;
  bool close_other_;
  pid_t pid_ = -1;
  int input_ = -1;
};

}  // namespace tolvar::testing
