#pragma once
// The outside world a command may reach, behind small interfaces: native dialogs,
// the opener (default application, file manager) and detached process start.
// The window backend implements them natively; the test host and the tests answer
// dialogs from a queue and record what would have been opened or started.

#include "native/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::shell {

struct FileFilter {
  std::string name;                     // "Excel Workbook"
  std::vector<std::string> extensions;  // {"xlsx"}, without dots
  std::vector<std::string> mime_types = {};  // {"application/pdf", "image/*"}
};

struct SaveDialogOptions {
  std::string title;
  std::string default_path;  // a proposed file name, or a full path
  std::vector<FileFilter> filters;
};

struct OpenDialogOptions {
  std::string title;
  std::string default_path;
  std::vector<FileFilter> filters;
  bool directory = false;  // choose a folder instead of files
  bool multiple = false;
};

enum class MessageKind { Info, Warning, Error };

struct MessageOptions {
  std::string title;
  std::string message;
  MessageKind kind = MessageKind::Info;
};

// Every call blocks until the user answers; callable from any thread (the window
// backend shows the dialog on the main loop and keeps the window live meanwhile).
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The chosen path, or nullopt when the user cancels.
  virtual std::optional<std::filesystem::path> save(const SaveDialogOptions& options) = 0;
  // The chosen paths (one unless `multiple`), or nullopt when the user cancels.
  virtual std::optional<std::vector<std::filesystem::path>> open(const OpenDialogOptions& options) = 0;
  virtual void message(const MessageOptions& options) = 0;
  // True when the user answers yes/OK.
  virtual bool confirm(const MessageOptions& options) = 0;
};

class Opener {
 public:
  virtual ~Opener() = default;
  // An http, https, mailto or tel address, with the user's default application.
  virtual Status open_url(const std::string& url) = 0;
  // A file or folder with its default application; returns once it has started.
  virtual Status open_path(const std::filesystem::path& path) = 0;
  // The file manager on the folder holding `path` (or on `path` itself if a folder).
  virtual Status show_in_folder(const std::filesystem::path& path) = 0;
};

struct ProcessSpec {
  std::filesystem::path program;     // absolute path; no shell parses it
  std::vector<std::string> args;     // after the program name
  std::filesystem::path working_dir; // the caller's choice; empty keeps ours
};

class ProcessStarter {
 public:
  virtual ~ProcessStarter() = default;
  // Starts `spec` detached: no shell, our environment, stdio on the null device,
  // no descriptors of ours inherited, never waited for, never left as a zombie; it
  // outlives us. Returns once the program runs. The error is the system's own
  // message ("No such file or directory", "Exec format error"), so the caller can
  // say what failed in its own words.
  virtual Status start(const ProcessSpec& spec) = 0;
};

// True for the address schemes the opener hands on: http, https, mailto, tel.
bool is_openable_url(std::string_view url);

}  // namespace tolvar::shell
