// The page's <input type=file> answered by the open dialog: the accept list as the
// dialog's filter, one file unless the input takes several, a cancel, and a refusal
// for a program that does not declare file inputs.
#include "shell/context.h"
#include "shell/file_input.h"
#include "shell/test_seams.h"

#include <gtest/gtest.h>

namespace tolvar::shell {
namespace {
namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

TEST(FileInput, TheAcceptListBecomesOneFilter) {
  struct Case {
    Strings accept;
    std::string name;
    Strings extensions;
    Strings mime_types;
  };
  const std::vector<Case> cases{
      {{"application/pdf", "*.pdf"}, "application/pdf, *.pdf", {"pdf"}, {"application/pdf"}},
      {{".xlsx", ".csv", ".txt"}, ".xlsx, .csv, .txt", {"xlsx", "csv", "txt"}, {}},
      {{"image/*"}, "image/*", {}, {"image/*"}},
      // Repeats are kept once; what is neither a type nor a plain extension is left out.
      {{"*.pdf", "*.pdf", "*", "*.p?f", ""}, "*.pdf", {"pdf"}, {}},
  };
  for (const auto& c : cases) {
    const auto options = file_input_dialog({c.accept, false});
    ASSERT_EQ(options.filters.size(), 1u) << c.name;
    EXPECT_EQ(options.filters[0].name, c.name);
    EXPECT_EQ(options.filters[0].extensions, c.extensions) << c.name;
    EXPECT_EQ(options.filters[0].mime_types, c.mime_types) << c.name;
    EXPECT_FALSE(options.directory);
  }
  EXPECT_TRUE(file_input_dialog({{}, false}).filters.empty());
  EXPECT_TRUE(file_input_dialog({{"*"}, false}).filters.empty());
  EXPECT_EQ(file_input_dialog({{}, false}).title, "Choose a file");
  const auto several = file_input_dialog({{}, true});
  EXPECT_EQ(several.title, "Choose files");
  EXPECT_TRUE(several.multiple);
}

TEST(FileInput, AnsweredByTheOpenDialogOnlyWhenDeclared) {
  Recorder recorder;
  QueuedDialogs dialogs(recorder);
  Program with("with-inputs");
  with.uses({Service::FileInputs});
  Context context(with, {&dialogs, nullptr, nullptr, {}});
  dialogs.enqueue("/tmp/return.pdf");
  dialogs.enqueue(OrderedJson::array({"/tmp/a.pdf", "/tmp/b.pdf"}));
  dialogs.enqueue(OrderedJson::array({"/tmp/a.pdf", "/tmp/b.pdf"}));
  dialogs.enqueue(nullptr);
  const FileInputRequest one{{"application/pdf", "*.pdf"}, false};
  EXPECT_EQ(context.choose_file_input(one).value(), (std::vector<fs::path>{"/tmp/return.pdf"}));
  // An input that takes one file gets the first of several answers.
  EXPECT_EQ(context.choose_file_input(one).value(), (std::vector<fs::path>{"/tmp/a.pdf"}));
  EXPECT_EQ(context.choose_file_input({{}, true}).value(), (std::vector<fs::path>{"/tmp/a.pdf", "/tmp/b.pdf"}));
  EXPECT_EQ(context.choose_file_input(one).value(), std::nullopt);
  const auto asked = recorder.list();
  ASSERT_EQ(asked.size(), 4u);
  EXPECT_EQ(asked[0]["kind"], "open_dialog");
  EXPECT_EQ(asked[0]["title"], "Choose a file");
  EXPECT_EQ(asked[0]["filters"][0]["extensions"], OrderedJson::array({"pdf"}));
  EXPECT_EQ(asked[0]["filters"][0]["mimeTypes"], OrderedJson::array({"application/pdf"}));
  EXPECT_EQ(asked[2]["multiple"], true);
  EXPECT_EQ(asked[3]["answer"], nullptr);

  // Declaring the open dialog alone does not offer the page's file inputs.
  Program without("without-inputs");
  without.uses({Service::OpenDialog});
  Context refused(without, {&dialogs, nullptr, nullptr, {}});
  dialogs.enqueue("/tmp/return.pdf");
  EXPECT_EQ(refused.choose_file_input(one).error(), "This program does not use file inputs.");
  EXPECT_EQ(recorder.list().size(), 4u);
}

}  // namespace
}  // namespace tolvar::shell
