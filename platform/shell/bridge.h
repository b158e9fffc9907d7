#pragma once
// The only door from the page to the native side. A call names a command and
// carries one JSON argument object; the reply is one JSON value or one error
// value. Unknown names and commands outside the permission set never reach a
// handler. Main-loop commands keep their arrival order: each that may change
// something runs alone on the main loop once every earlier call has ended; those
// the program declared read-only run on a worker, beside each other, once every
// earlier changing call has ended. Task-pool commands run on a worker at once.
// Every reply is delivered on the main loop.

#include "shell/command.h"
#include "shell/context.h"
#include "shell/main_loop.h"
#include "shell/program.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tolvar::shell {

// {"ok":true,"value":…} or {"ok":false,"error":…}: the envelope both the window's
// message channel and the test host's /invoke carry. Always well-formed UTF-8:
// bytes of a value or an error that are not are written as U+FFFD. The wire form
// splices the value's text in as it stands.
std::string reply_envelope(const Reply& reply);
std::string wire_envelope(WireReply&& reply);
// Whether an envelope carries a value (not an error).
bool envelope_is_ok(std::string_view envelope);

// The reply an envelope carries (for tests and in-process callers).
Reply reply_from_envelope(std::string_view envelope);

// The refusal of an argument text above a command's limit (kMaxArgumentBytes, 64 MiB,
// unless the command declares its own), sent before the text is read.
std::string too_large_arguments(std::string_view command, std::size_t bytes, std::size_t limit = kMaxArgumentBytes);

// A call's argument text, handed to the bridge with what keeps it alive: a string of
// its own, or bytes another owner lends (the window's buffer out of the script engine),
// released by `keep`'s deleter once the call is done with them, on whichever thread
// drops the last copy.
class ArgumentText {
 public:
  ArgumentText() = default;
  ArgumentText(std::string text) : text_(std::move(text)), view_(text_) {}  // NOLINT: a string is a text
  ArgumentText(std::string_view lent, std::shared_ptr<const void> keep) : view_(lent), keep_(std::move(keep)) {}
  ArgumentText(ArgumentText&& other) noexcept { *this = std::move(other); }
  ArgumentText& operator=(ArgumentText&& other) noexcept;
  ArgumentText(const ArgumentText&) = delete;
  ArgumentText& operator=(const ArgumentText&) = delete;

  std::string_view view() const { return view_; }

 private:
  std::string text_;
  std::string_view view_;
  std::shared_ptr<const void> keep_;
};

class TaskPool;
class ReplyByteStore;

class Bridge {
 public:
  using Respond = std::function<void(const Reply&)>;
  // Receives the reply envelope's text, ready to send.
  using Deliver = std::function<void(std::string envelope)>;

  Bridge(const Program& program, Context& context, MainLoop& loop);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Called on the main loop for every call from the page. `deliver` runs exactly
  // once, on the main loop (possibly before invoke_text returns).
  void invoke_text(std::string name, std::string_view args_json, Deliver deliver);
  // The same, taking the argument text over: a task-pool command's arguments are then
  // read on its worker without a copy (the window and the test host hand their calls
  // over so), and the text is released there.
  void invoke_owned(std::string name, ArgumentText args_json, Deliver deliver);
  // The same, with the reply read back from its envelope.
  void invoke(std::string name, std::string_view args_json, Respond respond);

  // A call whose argument text arrives later (the window's long texts come in pieces).
  // open() takes the call's place in arrival order now: a main-loop command later calls
  // wait for runs after it, once its text is complete. A call that may not run (unknown
  // name, outside the permission set) is refused into `refuse` and the answer is null.
  // Every opened call ends with exactly one complete() or drop().
  using Ticket = std::uint64_t;
  std::optional<Ticket> open(const std::string& name, const Deliver& refuse);
  // The call's whole argument text: from here on as invoke_owned (the same limit, the
  // same refusals), in the place open() took.
  void complete(Ticket ticket, ArgumentText args_json, Deliver deliver);
  // The call never runs and gives up its place (its page went away mid-call).
  void drop(Ticket ticket);

  // Bytes replies are kept in `store` from here on and the page is answered with their
  // token (reply_bytes.h); the transport serves them from it. Without a store they are
  // sent as one Base64 string. The store must outlive the bridge's calls.
  void keep_bytes_in(ReplyByteStore* store) { byte_store_ = store; }

 private:
  struct Call {
    const CommandSpec* spec;
    OrderedJson args;
    Deliver deliver;
    // Set on a call opened before its text came: it holds its place, and every later
    // main-loop call, until complete() or drop().
    Ticket waiting = 0;
  };
  // The command of `name` when the call may run (known, permitted, not too long);
  // otherwise the refusal is delivered and the answer is null.
  const CommandSpec* admit(const std::string& name, std::size_t args_bytes, const Deliver& deliver) const;
  // A task-pool command: its arguments read and its body run on a worker.
  void run_on_pool(const CommandSpec& spec, ArgumentText args_json, Deliver deliver);
  // A main-loop command: its arguments read now, then queued in arrival order.
  void queue_main_loop(const CommandSpec& spec, std::string_view args_json, Deliver deliver);
  void run_sync_queue();
  void start_read(Call call);
  std::string run(const CommandSpec& spec, const OrderedJson& args);

  const Program& program_;
  Context& context_;
  MainLoop& loop_;
  std::vector<CommandSpec> service_commands_;
  std::deque<Call> sync_queue_;
  bool running_sync_ = false;
  // The command of each opened call not yet completed or dropped.
  std::unordered_map<Ticket, const CommandSpec*> opened_;
  Ticket next_ticket_ = 1;
  int reads_running_ = 0;
  ReplyByteStore* byte_store_ = nullptr;
  // Deliberately never destroyed: a worker may still wait on a dialog when the
  // window closes, and the process ends without joining it.
  TaskPool* pool_;
  // The workers of read-only main-loop commands, apart from the task pool so that
  // commands waiting on dialogs never hold them up.
  TaskPool* readers_;
};

// The page-side services the program declared, as commands the page may call:
// "dialog:save", "dialog:open", "dialog:message", "dialog:confirm", "opener:open".
std::vector<CommandSpec> service_commands(const Program& program);

}  // namespace tolvar::shell
