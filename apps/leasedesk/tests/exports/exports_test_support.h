#pragma once
// Shared pieces of the export and archive tests: a save dialog that answers from a
// script (a path, or a cancel), records every request with its filters, and can run
// another command "while it is open"; the program on that dialog in a temporary app
// data folder; and the fixture lease of the case CSV.

#include "native/testing/source_path.h"
#include "../support/native_test_support.h"
#include "companies/company_state.h"
#include "records/lease_record.h"
#include "shell/services.h"

#include <deque>
#include <functional>
#include <mutex>

namespace leasedesk::testing {

struct DialogRequest {
  std::string title;
  std::string proposed_name;
  std::vector<tolvar::shell::FileFilter> filters;
};

class ScriptedDialogs : public tolvar::shell::Dialogs {
 public:
  // The next answer: a path, or nullopt for a cancel; an empty script cancels.
  void answer(std::optional<fs::path> path, std::function<void()> while_open = {}) {
    std::lock_guard<std::mutex> g(mutex_);
    script_.push_back({std::move(path), std::move(while_open)});
  }
  std::vector<DialogRequest> requests() const {
    std::lock_guard<std::mutex> g(mutex_);
    return requests_;
  }

  std::optional<fs::path> save(const tolvar::shell::SaveDialogOptions& options) override {
    Step step;
    {
      std::lock_guard<std::mutex> g(mutex_);
      requests_.push_back({options.title, options.default_path, options.filters});
      if (!script_.empty()) {
        step = std::move(script_.front());
        script_.pop_front();
      }
    }
    if (step.while_open) step.while_open();
    return step.path;
  }
  std::optional<std::vector<fs::path>> open(const tolvar::shell::OpenDialogOptions&) override { return std::nullopt; }
  void message(const tolvar::shell::MessageOptions&) override {}
  bool confirm(const tolvar::shell::MessageOptions&) override { return false; }

 private:
  struct Step {
    std::optional<fs::path> path;
    std::function<void()> while_open;
  };
  mutable std::mutex mutex_;
  std::deque<Step> script_;
  std::vector<DialogRequest> requests_;
};

// The program as it runs, after its start-up, with the scripted save dialog.
class ExportsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto started = start_up(ctx);
    ASSERT_TRUE(started.ok()) << started.error();
  }

  tolvar::shell::Reply call(const std::string& name, const tolvar::OrderedJson& args) {
    const auto* spec = program.find_command(name);
    if (spec == nullptr) {
      ADD_FAILURE() << "no command " << name;
      return tolvar::fail_with(tolvar::OrderedJson("no command"));
    }
    return spec->handler(ctx, args);
  }
  tolvar::OrderedJson ok(const std::string& name, const tolvar::OrderedJson& args) {
    auto reply = call(name, args);
    EXPECT_TRUE(reply.ok()) << name << ": " << (reply.ok() ? "" : reply.error().dump());
    return reply.ok() ? reply.value() : tolvar::OrderedJson();
  }
  std::string error_of(const std::string& name, const tolvar::OrderedJson& args) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " succeeded: " << (reply.ok() ? reply.value().dump() : "");
    if (reply.ok()) return {};
    return reply.error().is_string() ? reply.error().get<std::string>() : reply.error().dump();
  }

  std::string active_company() { return ctx.state<CompanyState>().lock().value()->active_company_id; }
  WorkspaceState workspace() { return **ctx.state<CompanyState>().lock(); }
  fs::path file(std::string_view name) const { return dir.path() / name; }
  // A folder for the files the user saves, apart from the app data files.
  fs::path saved(std::string_view name) const { return out.path() / name; }

  TempDir dir;
  TempDir out;
  ScriptedDialogs dialogs;
  tolvar::shell::Program program = describe_leasedesk();
  tolvar::shell::Context ctx{program, tolvar::shell::Platform{.dialogs = &dialogs, .data_dir_override = dir.path()}};
};

inline const std::string kBom = "\xEF\xBB\xBF";

inline fs::path fixture_path(std::string_view name) {
  return tolvar::testing::source_path(__FILE__).parent_path() / "fixtures" / std::string(name);
}

// The lease of the reviewed case CSV, read as the register reader reads a lease.
inline LeaseRecord fixture_lease() {
  auto parsed = tolvar::parse_json_strict(read_file(fixture_path("case_lease.json")));
  EXPECT_TRUE(parsed.ok()) << (parsed.ok() ? "" : parsed.error());
  auto lease = read_lease_record(parsed.ok() ? *parsed : tolvar::Json::object());
  EXPECT_TRUE(lease.ok()) << (lease.ok() ? "" : lease.error());
  return lease.ok() ? *lease : LeaseRecord{};
}

}  // namespace leasedesk::testing
