/*
 * Gives each test its own temporary folder and a full set of the program's parts. A test names a
 * command with JSON arguments; call sends them as text through the bridge and returns the reply,
 * and error_of does the same for a command that must fail.
 */
#pragma once
// scrubber's program as the page calls it: the real bridge and command table over a
// temporary folder.
#include "lib/scrubber_program.h"

#include "native/testing/temp_dir.h"
#include "native/testing/test_loop.h"
#include "shell/bridge.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace scrubber {

class CommandsTest : public ::testing::Test {
 protected:
  CommandsTest()
      : program_(describe_scrubber()),
        opener_(recorder_),
        context_(program_, platform()),
        bridge_(program_, context_, loop_) {}

  tolvar::shell::Platform platform() {
    tolvar::shell::Platform platform;
    platform.opener = &opener_;
    return platform;
  }
  tolvar::shell::Reply call(const std::string& name, const tolvar::OrderedJson& args) {
    return tolvar::testing::invoke(bridge_, loop_, name, args.dump());
  }
  // The error sentence of a failed call.
  std::string error_of(const std::string& name, const tolvar::OrderedJson& args) {
    auto reply = call(name, args);
    EXPECT_FALSE(reply.ok()) << name << " " << args.dump();
    return reply.ok() ? std::string() : reply.error().get<std::string>();
  }
  std::filesystem::path root() const { return dir_.path(); }

  tolvar::testing::TempDir dir_{"scrubber-commands"};
  // Members are built in the order declared here: recorder_ has to precede opener_, and context_
  // and loop_ have to precede bridge_, which is constructed from them.
  tolvar::shell::Program program_;
  tolvar::shell::Recorder recorder_;
  tolvar::shell::RecordingOpener opener_;
  tolvar::shell::Context context_;
  tolvar::testing::TestLoop loop_;
  tolvar::shell::Bridge bridge_;
};

}  // namespace scrubber
