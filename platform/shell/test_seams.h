#pragma once
// Services that tests drive: dialogs answered from a queue, and an opener and
// process starter that only record what they were asked to do. The test host
// always uses them; the window uses them when TOLVAR_TEST_DIALOGS or
// TOLVAR_TEST_RECORD is set, and native tests use them directly.

#include "native/json_writer.h"
#include "shell/services.h"

#include <deque>
#include <filesystem>
#include <mutex>

namespace tolvar::shell {

// What the opener, the file manager, process start, message boxes and printing
// were asked to do, in order; optionally also appended to a file, one JSON per line.
class Recorder {
 public:
  explicit Recorder(std::filesystem::path log_file = {}) : log_file_(std::move(log_file)) {}
  void add(OrderedJson entry);
  OrderedJson list() const;

 private:
  mutable std::mutex mutex_;
  OrderedJson entries_ = OrderedJson::array();
  std::filesystem::path log_file_;
};

// Answers: a path text (save, open), a list of paths (open), true/false (confirm);
// null cancels, and so does an empty queue.
class QueuedDialogs : public Dialogs {
 public:
  explicit QueuedDialogs(Recorder& recorder) : recorder_(recorder) {}
  void enqueue(OrderedJson answer);

  std::optional<std::filesystem::path> save(const SaveDialogOptions& options) override;
  std::optional<std::vector<std::filesystem::path>> open(const OpenDialogOptions& options) override;
  void message(const MessageOptions& options) override;
  bool confirm(const MessageOptions& options) override;

 private:
  OrderedJson next();
  std::mutex mutex_;
  std::deque<OrderedJson> answers_;
  Recorder& recorder_;
};

class RecordingOpener : public Opener {
 public:
  explicit RecordingOpener(Recorder& recorder) : recorder_(recorder) {}
  Status open_url(const std::string& url) override;
  Status open_path(const std::filesystem::path& path) override;
  Status show_in_folder(const std::filesystem::path& path) override;

 private:
  Recorder& recorder_;
};

class RecordingProcessStarter : public ProcessStarter {
 public:
  explicit RecordingProcessStarter(Recorder& recorder) : recorder_(recorder) {}
  Status start(const ProcessSpec& spec) override;

 private:
  Recorder& recorder_;
};

}  // namespace tolvar::shell
