/*
 * Stands in for dialogs, openers and process starts by recording requests instead of carrying them
 * out. Dialogs that need a reply take the oldest queued answer through next(), record the request
 * with that answer, then convert it to the caller's result type. Answers must therefore be
 * enqueued in the order the dialogs will appear.
 */
#include "shell/test_seams.h"

#include <fstream>

namespace tolvar::shell {
namespace fs = std::filesystem;

void Recorder::add(OrderedJson entry) {
  // One lock covers both the file append and the list append, so concurrent callers leave the two
  // in the same order.
  std::lock_guard<std::mutex> g(mutex_);
  if (!log_file_.empty()) {
    // The stream closes at the end of this block, so the line is handed to the file before add()
    // returns.
    std::ofstream out(log_file_, std::ios::app);
    out << write_json_compact(entry) << '\n';
  }
  entries_.push_back(std::move(entry));
}

OrderedJson Recorder::list() const {
  std::lock_guard<std::mutex> g(mutex_);
  return entries_;
}

void QueuedDialogs::enqueue(OrderedJson answer) {
  std::lock_guard<std::mutex> g(mutex_);
  answers_.push_back(std::move(answer));
}

OrderedJson QueuedDialogs::next() {
  std::lock_guard<std::mutex> g(mutex_);
  if (answers_.empty()) return nullptr;
  OrderedJson answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::optional<fs::path> QueuedDialogs::save(const SaveDialogOptions& options) {
  // next() has released the queue's lock by the time the recorder takes its own, so the two are
  // not held together.
  const OrderedJson answer = next();
  recorder_.add({{"kind", "save_dialog"}, {"title", options.title}, {"defaultPath", options.default_path}, {"answer", answer}});
  if (answer.is_string()) return fs::path(answer.get<std::string>());
  // A list meant for open() also works here, but just its first element counts: ["a", "b"] saves
  // to a.
  if (answer.is_array() && !answer.empty() && answer[0].is_string()) return fs::path(answer[0].get<std::string>());
  return std::nullopt;
}

std::optional<std::vector<fs::path>> QueuedDialogs::open(const OpenDialogOptions& options) {
  const OrderedJson answer = next();
  OrderedJson filters = OrderedJson::array();
  for (const auto& f : options.filters) {
    filters.push_back({{"name", f.name}, {"extensions", f.extensions}, {"mimeTypes", f.mime_types}});
  }
  recorder_.add({{"kind", options.directory ? "folder_dialog" : "open_dialog"},
                 {"title", options.title},
                 {"filters", std::move(filters)},
                 {"multiple", options.multiple},
                 {"answer", answer}});
  if (answer.is_string()) return std::vector<fs::path>{answer.get<std::string>()};
  if (answer.is_array()) {
    std::vector<fs::path> paths;
    for (const auto& p : answer) {
      if (p.is_string()) paths.emplace_back(p.get<std::string>());
    }
    // Elements that aren't text are skipped, so ["a", 5, "b"] yields a and b, while [] and [5]
    // fall through to a cancel.
    if (!paths.empty()) return paths;
  }
  return std::nullopt;
}

// Takes no answer from the queue, so a message shown between two dialogs doesn't shift their
// answers.
void QueuedDialogs::message(const MessageOptions& options) {
  recorder_.add({{"kind", "message"}, {"title", options.title}, {"message", options.message}});
}

bool QueuedDialogs::confirm(const MessageOptions& options) {
  const OrderedJson answer = next();
  recorder_.add({{"kind", "confirm"}, {"title", options.title}, {"message", options.message}, {"answer", answer}});
  // Text confirms whatever it says, so a queued path counts as a yes; null, numbers, lists and
  // objects decline.
  return answer.is_boolean() ? answer.get<bool>() : answer.is_string();
}

Status RecordingOpener::open_url(const std::string& url) {
  recorder_.add({{"kind", "open_url"}, {"url", url}});
  return {};
}

Status RecordingOpener::open_path(const fs::path& path) {
  recorder_.add({{"kind", "open_path"}, {"path", path.string()}});
  return {};
}

Status RecordingOpener::show_in_folder(const fs::path& path) {
  recorder_.add({{"kind", "show_in_folder"}, {"path", path.string()}});
  return {};
}

Status RecordingProcessStarter::start(const ProcessSpec& spec) {
  recorder_.add({{"kind", "start_process"},
                 {"program", spec.program.string()},
                 {"args", spec.args},
                 {"workingDir", spec.working_dir.string()}});
  return {};
}

}  // namespace tolvar::shell
