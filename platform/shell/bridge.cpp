#include "shell/bridge.h"

#include "native/json_reader.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <exception>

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

std::string reply_envelope(const Reply& reply) {
  OrderedJson envelope = OrderedJson::object();
  envelope["ok"] = reply.ok();
  if (reply.ok()) envelope["value"] = reply.value();
  else envelope["error"] = reply.error();
  return write_json_compact(envelope);
}

Bridge::Bridge(const Program& program, Context& context, MainLoop& loop)
    : program_(program), context_(context), loop_(loop), service_commands_(service_commands(program)),
      pool_(new TaskPool(4)) {}

Bridge::~Bridge() = default;

Reply Bridge::run(const CommandSpec& spec, const OrderedJson& args) {
  // Nothing is thrown across the command boundary: an exception is an abnormal
  // end, answered with a sentence (and it poisons any Guarded lock it held).
  try {
    return spec.handler(context_, args);
  } catch (const std::exception& e) {
    return fail_with(OrderedJson("Command " + spec.name + " ended unexpectedly: " + e.what()));
  } catch (...) {
    return fail_with(OrderedJson("Command " + spec.name + " ended unexpectedly."));
  }
}

void Bridge::invoke(std::string name, std::string_view args_json, Respond respond) {
  const CommandSpec* spec = program_.find_command(name);
  const bool service = spec == nullptr && name.find(':') != std::string::npos;
  if (service) {
    for (const auto& s : service_commands_) {
      if (s.name == name) spec = &s;
    }
  }
  if (spec == nullptr) {
    respond(fail_with(OrderedJson("Command " + name + " not found.")));
    return;
  }
  if (!service && !program_.permits(name)) {
    respond(fail_with(OrderedJson("Command " + name + " is not allowed by this program's permissions.")));
    return;
  }
  auto parsed = parse_json_strict_ordered(args_json.empty() ? std::string_view("{}") : args_json);
  if (!parsed || !parsed->is_object()) {
    respond(fail_with(OrderedJson("Invalid arguments for command " + name + ": expected one JSON object.")));
    return;
  }
  Call call{spec, std::move(parsed).value(), std::move(respond)};
  if (spec->run_on == RunOn::TaskPool) {
    pool_->post([this, call = std::move(call)]() mutable {
      auto reply = std::make_shared<Reply>(run(*call.spec, call.args));
      loop_.post([reply, respond = std::move(call.respond)] { respond(*reply); });
    });
    return;
  }
  sync_queue_.push_back(std::move(call));
  if (!running_sync_) run_sync_queue();
}

void Bridge::run_sync_queue() {
  // A main-loop command that waits in a nested loop (a native dialog) lets new
  // calls arrive; they queue here and run after it, never inside it.
  running_sync_ = true;
  while (!sync_queue_.empty()) {
    Call call = std::move(sync_queue_.front());
    sync_queue_.pop_front();
    const Reply reply = run(*call.spec, call.args);
    call.respond(reply);
  }
  running_sync_ = false;
}

}  // namespace tolvar::shell
