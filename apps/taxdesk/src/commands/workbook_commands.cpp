/*
 * Turns the page's workbook requests into calls on the workbook store and shapes the replies. Each
 * command first resolves the folder and passes on the first error it meets. Create and save meet
 * in the same last steps: build a record from one clock reading, write it with its backup, and
 * reply with the record as written. Load and save both go through recovery, so a damaged file may
 * be restored from its backup on either path.
 */
#include "commands/workbook_commands.h"

#include "native/white_space.h"
#include "workbooks/workbook_files.h"
#include "workbooks/workbook_record.h"

namespace taxdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::OrderedJson;

tolvar::Result<fs::path> workbook_dir(const tolvar::shell::Context& ctx) {
  auto data = ctx.app_data_dir();
  if (!data) return fail("Cannot resolve workbook directory: " + data.error());
  return *data / "Workbooks";
}

tolvar::Result<OrderedJson> get_tax_workbooks(tolvar::shell::Context& ctx) {
  auto folder = workbook_dir(ctx);
  if (!folder) return fail(std::move(folder).error());
  auto listing = list_workbooks(*folder);
  if (!listing) return fail(std::move(listing).error());
  OrderedJson workbooks = OrderedJson::array();
  for (const TaxWorkbookFile& file : listing->workbooks) workbooks.push_back(summary_reply(file));
  OrderedJson reply = OrderedJson::object();
  reply["workbooks"] = std::move(workbooks);
  reply["skippedCount"] = listing->skipped_count;
  OrderedJson unreadable = OrderedJson::array();
  // Files that could not be read are reported beside the good ones and do not fail the listing.
  // The backup member is always present, null when there is no backup to offer.
  for (const UnreadableWorkbook& entry : listing->unreadable) {
    OrderedJson item = OrderedJson::object();
    item["id"] = entry.id;
    item["fileName"] = entry.file_name;
    item["missing"] = entry.missing;
    item["error"] = entry.error;
    item["backup"] = entry.backup ? summary_reply(*entry.backup) : OrderedJson(nullptr);
    unreadable.push_back(std::move(item));
  }
  reply["unreadable"] = std::move(unreadable);
  return reply;
}

tolvar::Result<tolvar::shell::JsonText> create_tax_workbook(tolvar::shell::Context& ctx, const CreateTaxWorkbookRequest& request) {
  auto folder = workbook_dir(ctx);
  if (!folder) return fail(std::move(folder).error());
  // Declared outside the block because the reference below may refer to it until the record is
  // built.
  tolvar::Json default_value;
  if (!request.workbook) {
    // A name of white space alone trims to nothing and gets the default name, just like an absent
    // one.
    std::string name = request.entity_name ? tolvar::trim_unicode_white_space(*request.entity_name) : std::string();
    default_value = default_workbook(name.empty() ? kDefaultEntityName : name);
  }
  const tolvar::Json& workbook = request.workbook ? *request.workbook : default_value;
  const auto now = ctx.clock().now();
  TaxWorkbookFile record = build_workbook_file(unused_workbook_id(*folder, unix_millis(now)), std::nullopt, workbook, now);
  if (auto written = write_workbook_with_backup(*folder, record); !written) return fail(written.error());
  return tolvar::shell::JsonText{file_reply_text(record)};
}

tolvar::Result<tolvar::shell::JsonText> load_tax_workbook(tolvar::shell::Context& ctx, const std::string& id) {
  auto folder = workbook_dir(ctx);
  if (!folder) return fail(std::move(folder).error());
  std::optional<std::string> notice;
  auto record = read_workbook_with_recovery(*folder, id, &notice);
  if (!record) return fail(std::move(record).error());
  std::string reply = file_reply_text(*record);
  // A workbook restored from its backup says so; an ordinary load replies as before.
  if (notice) {
    // The notice is spliced into finished text, which must therefore end in its closing brace and
    // hold at least one member: {"id":"a"} becomes {"id":"a","recoveryNotice":"..."}. Writing the
    // notice as JSON escapes any quotes in it.
    reply.pop_back();  // the closing brace
    reply += ",\"recoveryNotice\":" + tolvar::write_json_compact(OrderedJson(*notice)) + "}";
  }
  return tolvar::shell::JsonText{std::move(reply)};
}

tolvar::Result<tolvar::shell::JsonText> save_tax_workbook(tolvar::shell::Context& ctx, const SaveTaxWorkbookRequest& request) {
  auto folder = workbook_dir(ctx);
  if (!folder) return fail(std::move(folder).error());
  const auto now = ctx.clock().now();
  std::optional<std::string> created_at;
  std::string id;
  if (request.id) {
    id = *request.id;
    // A damaged or missing file is recovered from its backup first; a workbook that
    // cannot be recovered is saved as new under the id, its damaged bytes kept.
    if (auto previous = read_workbook_with_recovery(*folder, id)) {
      // Carries the first creation time into the new record. On the other paths it stays empty and
      // the record is built without an earlier time.
      created_at = std::move(previous->created_at);
    } else if (auto kept = preserve_unrecoverable_workbook(*folder, id); !kept) {
      // Returns before anything is written, so damaged bytes that could not be set aside are not
      // overwritten by the save.
      return fail(kept.error());
    }
  } else {
    id = unused_workbook_id(*folder, unix_millis(now));
  }
  TaxWorkbookFile record = build_workbook_file(std::move(id), std::move(created_at), request.workbook, now);
  if (auto written = write_workbook_with_backup(*folder, record); !written) return fail(written.error());
  return tolvar::shell::JsonText{file_reply_text(record)};
}

tolvar::Status delete_tax_workbook(tolvar::shell::Context& ctx, const std::string& id) {
  auto folder = workbook_dir(ctx);
  if (!folder) return fail(std::move(folder).error());
  return delete_workbook(*folder, id);
}

}  // namespace taxdesk
