#pragma once
// The only door from the page to the native side. A call names a command and
// carries one JSON argument object; the reply is one JSON value or one error
// value. Unknown names and commands outside the permission set never reach a
// handler; main-loop commands run one at a time in arrival order, task-pool
// commands on a worker, and every reply is delivered on the main loop.

#include "shell/command.h"
#include "shell/context.h"
#include "shell/main_loop.h"
#include "shell/program.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tolvar::shell {

// {"ok":true,"value":…} or {"ok":false,"error":…}: the envelope both the window's
// message channel and the test host's /invoke carry.
std::string reply_envelope(const Reply& reply);

class TaskPool;

class Bridge {
 public:
  using Respond = std::function<void(const Reply&)>;

  Bridge(const Program& program, Context& context, MainLoop& loop);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Called on the main loop for every call from the page. `respond` runs exactly
  // once, on the main loop (possibly before invoke returns).
  void invoke(std::string name, std::string_view args_json, Respond respond);

 private:
  struct Call {
    const CommandSpec* spec;
    OrderedJson args;
    Respond respond;
  };
  void run_sync_queue();
  Reply run(const CommandSpec& spec, const OrderedJson& args);

  const Program& program_;
  Context& context_;
  MainLoop& loop_;
  std::vector<CommandSpec> service_commands_;
  std::deque<Call> sync_queue_;
  bool running_sync_ = false;
  // Deliberately never destroyed: a worker may still wait on a dialog when the
  // window closes, and the process ends without joining it.
  TaskPool* pool_;
};

// The page-side services the program declared, as commands the page may call:
// "dialog:save", "dialog:open", "dialog:message", "dialog:confirm", "opener:open".
std::vector<CommandSpec> service_commands(const Program& program);

}  // namespace tolvar::shell
