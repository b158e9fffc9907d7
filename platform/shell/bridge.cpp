#include "shell/bridge.h"

#include "shell/reply_bytes.h"
#include "shell/reply_samples.h"

#include "native/json_flat_object.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <exception>
#include <optional>

namespace tolvar::shell {

class TaskPool {
 public:
  explicit TaskPool(std::size_t threads) : pool_(threads) {}
  template <class F>
  void post(F&& task) {
    boost::asio::post(pool_, std::forward<F>(task));
  }

 private:
  boost::asio::thread_pool pool_;
};

ArgumentText& ArgumentText::operator=(ArgumentText&& other) noexcept {
  if (this == &other) return *this;
  // A string's view moves with its buffer only when the buffer is on the heap.
  const bool own = other.view_.data() == other.text_.data();
  text_ = std::move(other.text_);
  view_ = own ? std::string_view(text_) : other.view_;
  keep_ = std::move(other.keep_);
  other.text_.clear();
  other.view_ = {};
  return *this;
}

Bridge::Bridge(const Program& program, Context& context, MainLoop& loop)
    : program_(program), context_(context), loop_(loop), service_commands_(service_commands(program)),
      pool_(new TaskPool(4)), readers_(new TaskPool(4)) {}

Bridge::~Bridge() = default;

std::string Bridge::run(const CommandSpec& spec, const OrderedJson& args) {
  // Nothing is thrown across the command boundary: an exception is an abnormal
  // end, answered with a sentence (and it poisons any Guarded lock it held).
  try {
    if (spec.bytes && byte_store_ != nullptr) {
      // The bytes wait in the store; the page fetches them with the token it is sent.
      BytesReply reply = spec.bytes(context_, args);
      if (!reply.ok()) return reply_envelope(fail_with(std::move(reply).error()));
      const std::size_t size = reply.value().bytes.size();
      return bytes_envelope(byte_store_->put(std::move(reply.value().bytes)), size);
    }
    std::string envelope = spec.wire ? wire_envelope(spec.wire(context_, args)) : reply_envelope(spec.handler(context_, args));
    // A bytes reply's shape is the transport's (a Uint8Array in the page), not a
    // writer's, so it is not kept for the reply-shape check.
    if (!spec.bytes) keep_reply_sample(program_.name(), spec.name, envelope);
    return envelope;
  } catch (const std::exception& e) {
    return reply_envelope(fail_with(OrderedJson("Command " + spec.name + " ended unexpectedly: " + e.what())));
  } catch (...) {
    return reply_envelope(fail_with(OrderedJson("Command " + spec.name + " ended unexpectedly.")));
  }
}

void Bridge::invoke(std::string name, std::string_view args_json, Respond respond) {
  invoke_text(std::move(name), args_json,
              [respond = std::move(respond)](std::string envelope) { respond(reply_from_envelope(envelope)); });
}

const CommandSpec* Bridge::admit(const std::string& name, std::size_t args_bytes, const Deliver& deliver) const {
  const auto refuse = [&](std::string sentence) { deliver(reply_envelope(fail_with(OrderedJson(std::move(sentence))))); };
  const CommandSpec* spec = program_.find_command(name);
  const bool service = spec == nullptr && name.find(':') != std::string::npos;
  if (service) {
    for (const auto& s : service_commands_) {
      if (s.name == name) spec = &s;
    }
  }
  if (spec == nullptr) return refuse("Command " + name + " not found."), nullptr;
  if (!service && !program_.permits(name)) {
    return refuse("Command " + name + " is not allowed by this program's permissions."), nullptr;
  }
  if (args_bytes > spec->max_argument_bytes) {
    return refuse(too_large_arguments(name, args_bytes, spec->max_argument_bytes)), nullptr;
  }
  return spec;
}

namespace {

// Arguments are mostly a few strings and flags, some of them long (a file's bytes as
// Base64, a document's text): the one-pass reader takes those, the strict reader the rest.
std::optional<OrderedJson> read_arguments(std::string_view args_json) {
  auto parsed = parse_json_object_strict(args_json.empty() ? std::string_view("{}") : args_json);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(parsed).value();
}

std::string not_an_object(const std::string& name) {
  return reply_envelope(fail_with(OrderedJson("Invalid arguments for command " + name + ": expected one JSON object.")));
}

}  // namespace

void Bridge::run_on_pool(const CommandSpec& spec, ArgumentText args_json, Deliver deliver) {
  // The arguments are read on the worker too: a document of tens of megabytes never
  // holds the main loop while it is parsed, nor while its text is released.
  auto text = std::make_shared<ArgumentText>(std::move(args_json));
  pool_->post([this, spec = &spec, text = std::move(text), deliver = std::move(deliver)]() mutable {
    auto args = read_arguments(text->view());
    text.reset();
    auto envelope = std::make_shared<std::string>(args ? run(*spec, *args) : not_an_object(spec->name));
    args.reset();
    loop_.post([envelope, deliver = std::move(deliver)] { deliver(std::move(*envelope)); });
  });
}

void Bridge::invoke_owned(std::string name, ArgumentText args_json, Deliver deliver) {
  const CommandSpec* spec = admit(name, args_json.view().size(), deliver);
  if (spec == nullptr) return;
  if (spec->run_on == RunOn::TaskPool) return run_on_pool(*spec, std::move(args_json), std::move(deliver));
  queue_main_loop(*spec, args_json.view(), std::move(deliver));
}

void Bridge::invoke_text(std::string name, std::string_view args_json, Deliver deliver) {
  const CommandSpec* spec = admit(name, args_json.size(), deliver);
  if (spec == nullptr) return;
  if (spec->run_on == RunOn::TaskPool) return run_on_pool(*spec, std::string(args_json), std::move(deliver));
  queue_main_loop(*spec, args_json, std::move(deliver));
}

std::optional<Bridge::Ticket> Bridge::open(const std::string& name, const Deliver& refuse) {
  const CommandSpec* spec = admit(name, 0, refuse);
  if (spec == nullptr) return std::nullopt;
  const Ticket ticket = next_ticket_++;
  opened_.emplace(ticket, spec);
  if (spec->run_on == RunOn::MainLoop) sync_queue_.push_back(Call{spec, OrderedJson(), Deliver(), ticket});
  return ticket;
}

void Bridge::complete(Ticket ticket, ArgumentText args_json, Deliver deliver) {
  const auto found = opened_.find(ticket);
  if (found == opened_.end()) return;
  const CommandSpec& spec = *found->second;
  opened_.erase(found);
  const std::size_t bytes = args_json.view().size();
  std::optional<OrderedJson> args;
  std::string refusal;
  if (bytes > spec.max_argument_bytes) {
    refusal = reply_envelope(fail_with(OrderedJson(too_large_arguments(spec.name, bytes, spec.max_argument_bytes))));
  } else if (spec.run_on == RunOn::TaskPool) {
    return run_on_pool(spec, std::move(args_json), std::move(deliver));
  } else if (args = read_arguments(args_json.view()); !args) {
    refusal = not_an_object(spec.name);
  }
  for (auto it = sync_queue_.begin(); it != sync_queue_.end(); ++it) {
    if (it->waiting != ticket) continue;
    if (args) {
      it->args = std::move(*args);
      it->deliver = std::move(deliver);
      it->waiting = 0;
    } else {
      sync_queue_.erase(it);
    }
    break;
  }
  if (!refusal.empty()) deliver(std::move(refusal));
  run_sync_queue();
}

void Bridge::drop(Ticket ticket) {
  if (opened_.erase(ticket) == 0) return;
  for (auto it = sync_queue_.begin(); it != sync_queue_.end(); ++it) {
    if (it->waiting == ticket) {
      sync_queue_.erase(it);
      break;
    }
  }
  run_sync_queue();
}

void Bridge::queue_main_loop(const CommandSpec& spec, std::string_view args_json, Deliver deliver) {
  auto args = read_arguments(args_json);
  if (!args) return deliver(not_an_object(spec.name));
  Call call{&spec, std::move(*args), std::move(deliver)};
  sync_queue_.push_back(std::move(call));
  run_sync_queue();
}

void Bridge::start_read(Call call) {
  ++reads_running_;
  readers_->post([this, call = std::move(call)]() mutable {
    auto envelope = std::make_shared<std::string>(run(*call.spec, call.args));
    call.args = OrderedJson();
    loop_.post([this, envelope, deliver = std::move(call.deliver)] {
      --reads_running_;
      deliver(std::move(*envelope));
      run_sync_queue();
    });
  });
}

void Bridge::run_sync_queue() {
  // A main-loop command that waits in a nested loop (a native dialog) lets new
  // calls arrive; they queue here and run after it, never inside it.
  if (running_sync_) return;
  running_sync_ = true;
  while (!sync_queue_.empty()) {
    // A call whose text is still coming holds its place and every call after it.
    if (sync_queue_.front().waiting != 0) break;
    if (sync_queue_.front().spec->reads_only) {
      Call call = std::move(sync_queue_.front());
      sync_queue_.pop_front();
      start_read(std::move(call));
      continue;
    }
    // A command that may change something waits until the reads before it end.
    if (reads_running_ > 0) break;
    Call call = std::move(sync_queue_.front());
    sync_queue_.pop_front();
    std::string envelope = run(*call.spec, call.args);
    call.deliver(std::move(envelope));
  }
  running_sync_ = false;
}

}  // namespace tolvar::shell
