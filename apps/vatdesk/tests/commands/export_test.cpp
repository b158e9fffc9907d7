// export_vat_workbook through the real bridge: the argument errors, the empty
// export, the cancelled dialog, the proposed name and the written bytes.
#include "../support.h"

#include "native/testing/test_loop.h"
#include "shell/bridge.h"

using namespace vatdesk::testing;
using tolvar::OrderedJson;
using tolvar::testing::invoke;
using tolvar::testing::TestLoop;

namespace {

// Sends export_vat_workbook as JSON text through a Bridge run on a TestLoop, with queued answers
// taking the place of the user's choice in the save dialog. An answer has to be queued before the
// send that needs it. The tests then look at the reply, at the save_dialog entries in the recorder
// and at the files under the temporary folder, so they also notice a dialog or a file that should
// not have appeared.
class ExportTest : public ProgramFixture {
 protected:
  tolvar::shell::Reply send(const std::string& name, const OrderedJson& args) {
    return invoke(bridge, loop, name, tolvar::write_json_compact(args));
  }
  // A reply that succeeded fails the test here but still yields "", so the caller's comparison
  // runs on instead of reading an error that is not there.
  std::string error_text(const tolvar::shell::Reply& reply) {
    EXPECT_FALSE(reply.ok()) << (reply.ok() ? reply.value().dump() : "");
    return reply.ok() ? "" : reply.error().get<std::string>();
  }
  // The save dialogs shown so far.
  std::vector<OrderedJson> dialogs_shown() {
    // Other kinds of entry are skipped and the recorder's order is kept, so back() is the latest
    // dialog.
    std::vector<OrderedJson> shown;
    for (const auto& entry : recorder.list()) {
      if (entry["kind"] == "save_dialog") shown.push_back(entry);
    }
    return shown;
  }

  // The bridge is built from the loop. Members are constructed in declaration order and destroyed
  // in reverse, so the loop must stay above it.
  TestLoop loop;
  tolvar::shell::Bridge bridge{program, ctx, loop};
};

TEST_F(ExportTest, ArgumentErrorsNameCommandAndKeyAndShowNoDialog) {
  // A path is waiting on purpose: a command that opened the dialog in spite of a bad argument
  // would get it, and the checks after the loop would see the dialog or the file.
  dialogs.enqueue((dir.path() / "never.xlsx").string());
  struct Case {
    OrderedJson args;
    std::string error;
  };
  // 256 and -1 lie just outside the byte range, and in [1, 256] one bad element refuses the whole
  // array. A null name is reported as a wrong type, not as a missing key.
  for (const Case& c : {
           Case{{{"suggestedName", "a"}}, "Invalid argument 'bytes' for command export_vat_workbook: the key is missing."},
           Case{{{"bytes", {1, 256}}, {"suggestedName", "a"}},
                "Invalid argument 'bytes' for command export_vat_workbook: expected an array of integers from 0 to 255."},
           Case{{{"bytes", {-1}}, {"suggestedName", "a"}},
                "Invalid argument 'bytes' for command export_vat_workbook: expected an array of integers from 0 to 255."},
           Case{{{"bytes", {1.5}}, {"suggestedName", "a"}},
                "Invalid argument 'bytes' for command export_vat_workbook: expected an array of integers from 0 to 255."},
           Case{{{"bytes", "AQI="}, {"suggestedName", "a"}},
                "Invalid argument 'bytes' for command export_vat_workbook: expected an array of integers from 0 to 255."},
           Case{{{"bytes", {1}}}, "Invalid argument 'suggestedName' for command export_vat_workbook: the key is missing."},
           Case{{{"bytes", {1}}, {"suggestedName", nullptr}},
                "Invalid argument 'suggestedName' for command export_vat_workbook: expected a string."},
       }) {
    EXPECT_EQ(error_text(send("export_vat_workbook", c.args)), c.error) << c.args.dump();
  }
  EXPECT_TRUE(dialogs_shown().empty());
  EXPECT_TRUE(folder_files(dir.path()).empty());
}

TEST_F(ExportTest, EmptyBytesFailWithoutADialog) {
  const std::string target = (dir.path() / "kept-for-later.xlsx").string();
  dialogs.enqueue(target);
  // array() is spelled out because braces alone do not give an empty JSON array.
  EXPECT_EQ(error_text(send("export_vat_workbook", {{"bytes", OrderedJson::array()}, {"suggestedName", "Valid.xlsx"}})),
            "Export produced no data.");
  EXPECT_TRUE(dialogs_shown().empty());
  // The queued answer was not consumed: the next export gets it.
  auto reply = send("export_vat_workbook", {{"bytes", {80, 75}}, {"suggestedName", "Valid.xlsx"}});
  ASSERT_TRUE(reply.ok()) << reply.error().dump();
  EXPECT_EQ(reply.value(), OrderedJson(target));
}

TEST_F(ExportTest, CancelRepliesNullAndWritesNothing) {
  // A queued null is the user's cancel. The command answers it with a successful null reply, so
  // the page can tell a cancel from a failure.
  dialogs.enqueue(nullptr);
  auto reply = send("export_vat_workbook", {{"bytes", {1, 2, 3}}, {"suggestedName", "Acme.xlsx"}});
  ASSERT_TRUE(reply.ok()) << reply.error().dump();
  EXPECT_EQ(reply.value(), OrderedJson(nullptr));
  ASSERT_EQ(dialogs_shown().size(), 1u);
  EXPECT_EQ(dialogs_shown()[0]["title"], "Export VAT reconciliation to Excel");
  EXPECT_EQ(dialogs_shown()[0]["defaultPath"], "Acme.xlsx");
  EXPECT_TRUE(folder_files(dir.path()).empty());
}

TEST_F(ExportTest, WritesTheBytesUnchangedCreatingMissingFolders) {
  std::string bytes;
  OrderedJson array = OrderedJson::array();
  // Each byte value occurs once, so a write that stopped at the zero byte or translated line ends
  // would show.
  for (int i = 0; i < 256; ++i) {
    bytes.push_back(static_cast<char>(i));
    array.push_back(i);
  }
  const fs::path target = dir.path() / "new" / "deeper" / "Working paper.xlsx";
  dialogs.enqueue(target.string());
  auto reply = send("export_vat_workbook", {{"bytes", array}, {"suggestedName", "Working paper.xlsx"}});
  ASSERT_TRUE(reply.ok()) << reply.error().dump();
  EXPECT_EQ(reply.value(), OrderedJson(target.string()));
  EXPECT_EQ(read_file(target), bytes);
  // An existing file is replaced, not appended to.
  dialogs.enqueue(target.string());
  ASSERT_TRUE(send("export_vat_workbook", {{"bytes", {7}}, {"suggestedName", "x"}}).ok());
  // One byte is left of the earlier 256; a write that did not truncate would leave the old tail
  // behind it.
  EXPECT_EQ(read_file(target), "\x07");
}

TEST_F(ExportTest, WriteFailuresAndUnusablePaths) {
  // A regular file stands where a parent folder is needed, so the export fails before it reaches
  // the write.
  write_file(dir.path() / "a-file", "x");
  dialogs.enqueue((dir.path() / "a-file" / "below.xlsx").string());
  EXPECT_EQ(error_text(send("export_vat_workbook", {{"bytes", {1}}, {"suggestedName", "x"}})).rfind("Cannot create directory: ", 0),
            0u);
  // Here the parent exists and the target itself is a folder, so the failure comes from the write.
  fs::create_directories(dir.path() / "folder.xlsx");
  dialogs.enqueue((dir.path() / "folder.xlsx").string());
  EXPECT_EQ(error_text(send("export_vat_workbook", {{"bytes", {1}}, {"suggestedName", "x"}})),
            "Cannot write file: Is a directory");
  dialogs.enqueue("relative/name.xlsx");
  EXPECT_EQ(error_text(send("export_vat_workbook", {{"bytes", {1}}, {"suggestedName", "x"}})), "Invalid save path.");
}

TEST_F(ExportTest, ProposesTheCleanedName) {
  const std::string k200(200, 'a');
  // Forbidden characters and whitespace runs become one space. One .xlsx or .XLSX ending is taken
  // off and .xlsx added, while .Xlsx counts as part of the name. The stem is cut to 150 characters
  // and then trimmed: 149 b's and " and more" are cut after the space, which goes too, leaving
  // 149.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Vatdesk working paper - Acme  Trading FY2025.xlsx", "Vatdesk working paper - Acme Trading FY2025.xlsx"},
      {"a:b*c?.xlsx", "a b c.xlsx"},
      {"Report.XLSX", "Report.xlsx"},
      {"Report.Xlsx", "Report.Xlsx.xlsx"},
      {"Report.xlsx.xlsx", "Report.xlsx.xlsx"},
      {"", "Vatdesk reconciliation.xlsx"},
      {"   ", "Vatdesk reconciliation.xlsx"},
      {".xlsx", "Vatdesk reconciliation.xlsx"},
      {"???", "Vatdesk reconciliation.xlsx"},
      {k200, std::string(150, 'a') + ".xlsx"},
      {std::string(149, 'b') + " and more", std::string(149, 'b') + ".xlsx"},
      {"Acme\tTrading\n FY2025", "Acme Trading FY2025.xlsx"},
  };
  for (const auto& [suggested, proposed] : cases) {
    dialogs.enqueue(nullptr);
    ASSERT_TRUE(send("export_vat_workbook", {{"bytes", {1}}, {"suggestedName", suggested}}).ok());
    EXPECT_EQ(dialogs_shown().back()["defaultPath"], proposed) << suggested;
  }
}

}  // namespace
