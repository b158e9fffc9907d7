/*
 * Loads, saves, creates, deletes, backs up and restores registers as JSON files. The file name is
 * what links a register to its backup and to its removal mark. Saving and restoring follow one
 * pattern: check the input, secure what would be lost, then replace the file atomically. The
 * removal mark is kept in step with the files: deleting sets it, while creating and restoring
 * clear it.
 */
#include "registers/register_commands.h"

#include "config/app_config.h"
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/path_check.h"
#include "native/state_file.h"
#include "native/utf8.h"
#include "registers/register_files.h"
#include "registers/register_validation.h"
#include "text/unicode_text.h"

#include <filesystem>
#include <system_error>

namespace assetdesk {
namespace fs = std::filesystem;
using tolvar::fail;
using tolvar::Json;
using tolvar::OrderedJson;

namespace {

// A damaged register is a normal reply, not an error, so the page learns in one answer whether a
// backup can be restored.
OrderedJson corrupted(const tolvar::shell::Context& ctx, const fs::path& file_name) {
  const auto backup = find_register_backup(ctx, file_name);
  OrderedJson reply = OrderedJson::object();
  reply["status"] = "corrupted";
  reply["data"] = nullptr;
  reply["backupAvailable"] = backup.has_value();
  reply["backupPath"] = backup ? OrderedJson(tolvar::path_text(*backup)) : OrderedJson(nullptr);
  return reply;
}

// Symbolic links are followed, so a link to nothing counts as missing; a failed status query gives
// the same message.
tolvar::Status require_existing(const fs::path& path) {
  if (auto checked = tolvar::check_path_text(path); !checked) return checked;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (ec || !fs::exists(status)) return fail("Register file not found.");
  return {};
}

Json skeleton(const std::string& company_name) {
  Json settings = Json::object();
  settings["companyName"] = trim_text(company_name);
  settings["responsiblePerson"] = "";
  settings["isFarmingEntity"] = false;
  settings["depreciationConvention"] = "Monthly";
  settings["defaultDepreciationMethod"] = "StraightLine";
  settings["financialYearEnd"] = nullptr;
  Json document = Json::object();
  document["schemaVersion"] = 1;
  document["fyEndMonth"] = nullptr;
  document["registerSettings"] = std::move(settings);
  document["assets"] = Json::array();
  document["taxRate"] = nullptr;
  document["registerAuditLog"] = Json::array();
  return document;
}

// The register as it stands, copied to its backup before a save replaces it. Only a
// file that reads as a register is copied: a damaged one never displaces the good
// backup, and a save over it goes ahead (the page holds the document it sends).
tolvar::Status keep_previous_as_backup(const tolvar::shell::Context& ctx, const fs::path& file) {
  auto text = tolvar::read_file_if_present(file);
  if (!text || !text->has_value()) return {};
  auto previous = parse_json_text(**text);
  if (!previous || !check_register_shape(*previous)) return {};
  auto target = backup_file_path(ctx, file.filename());
  if (!target) return fail("Cannot keep the previous register as its backup: " + target.error());
  // The text as read is written, not the parsed value, so the backup keeps the register's own
  // layout and key order.
  if (auto written = tolvar::write_bytes_atomically(*target, **text); !written) {
    return fail("Cannot keep the previous register as its backup: " + written.error());
  }
  return {};
}

// A register file that does not read is copied byte for byte to "<file name>.corrupt"
// beside it before a restore writes over it (each restore replaces the last copy).
tolvar::Status keep_damaged_register(const fs::path& file) {
  auto text = tolvar::read_file_if_present(file);
  // Text that parses needs no copy. A file that cannot be read goes on to the copy, and if that
  // fails too the restore stops before overwriting it.
  if (text && text->has_value() && parse_json_text(**text)) return {};
  fs::path copy = file;
  // Extends the file name itself: acme.json becomes acme.json.corrupt, where /= would name an
  // entry inside it.
  copy += ".corrupt";
  std::error_code ec;
  fs::copy_file(file, copy, fs::copy_options::overwrite_existing, ec);
  if (ec) return fail("Cannot keep the damaged register file before restoring it: " + ec.message());
  return {};
}

}  // namespace

tolvar::Result<OrderedJson> load_register(tolvar::shell::Context& ctx, std::string path) {
  auto name = file_name_of(path);
  if (!name) return fail(name.error());
  auto resolved = resolve_inside_clients(ctx, path);
  if (!resolved) return fail(resolved.error());
  auto text = tolvar::read_file_if_present(*resolved);
  if (!text || !text->has_value()) return corrupted(ctx, *name);
  auto document = parse_json_text(**text);
  if (!document) return corrupted(ctx, *name);
  OrderedJson reply = OrderedJson::object();
  reply["status"] = "ok";
  reply["data"] = OrderedJson(std::move(*document));
  // No backup is looked for when the register loads, so false here does not mean that none exists.
  reply["backupAvailable"] = false;
  reply["backupPath"] = nullptr;
  return reply;
}

tolvar::Result<SortedDocument> read_arg(const OrderedJson& value, tolvar::shell::ArgType<SortedDocument>) {
  return SortedDocument{Json(value)};
}

// The order matters: the content is validated before the path is looked at, and the old file is
// backed up before it is replaced, so a failed backup leaves the register unchanged.
tolvar::Status save_register(tolvar::shell::Context& ctx, std::string path, SortedDocument data) {
  const Json& document = data.json;
  if (auto valid = validate_register(document, local_date(ctx.clock().now())); !valid) return valid;
  auto inside = ensure_inside_clients(ctx, path);
  if (!inside) return fail(inside.error());
  if (auto kept = keep_previous_as_backup(ctx, *inside); !kept) return kept;
  return tolvar::write_json_atomically(*inside, document);
}

tolvar::Result<std::string> create_register(tolvar::shell::Context& ctx, std::string company_name) {
  // Loaded before the file is made, so settings that cannot be loaded stop the command without
  // leaving an uncounted register.
  auto config = load_app_config(ctx);
  if (!config) return fail(config.error());
  auto clients = clients_dir(ctx);
  if (!clients) return fail(clients.error());
  const std::string stem = register_file_stem(company_name);
  fs::path target = *clients / (stem + ".json");
  std::error_code ec;
  // Counts up until a name is free: with acme.json and acme_2.json taken, n = 2 gives acme_2.json,
  // which exists, and n = 3 gives acme_3.json, which is used. symlink_status looks at the link
  // itself, so a link to nothing also counts as taken.
  for (unsigned n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = *clients / (stem + "_" + std::to_string(n) + ".json");
  }
  if (auto written = tolvar::write_json_atomically(target, skeleton(company_name)); !written) {
    return fail(written.error());
  }
  // An earlier register with this file name may have been deleted; its mark must not carry over to
  // the new one.
  clear_removed(ctx, target.filename());
  config->total_registers_created += 1;  // wraps at the 32-bit limit
  if (auto saved = write_app_config(ctx, *config); !saved) return fail(saved.error());
  return tolvar::path_text(target);
}

tolvar::Status delete_register(tolvar::shell::Context& ctx, std::string path) {
  auto clients = clients_dir(ctx);
  if (!clients) return fail(clients.error());
  if (auto found = require_existing(path); !found) {
    // A register whose file was lost is listed from its backup; removing it only
    // records that it is gone on purpose.
    auto name = file_name_of(path);
    // A lost file is marked only with a usable name, a path inside the clients folder, no earlier
    // mark and a readable backup; otherwise the first error is returned as it was.
    if (!name || !resolve_inside_clients(ctx, path) || was_removed(ctx, name->string()) ||
        !read_backup_register(ctx, name->string())) {
      return found;
    }
    return mark_removed(ctx, *name);
  }
  auto inside = ensure_inside_clients(ctx, path);
  if (!inside) return fail(inside.error());
  // Marked before the file goes, so a stop between the two steps does not make the deleted
  // register look lost. If the removal fails, the mark is taken back.
  if (auto marked = mark_removed(ctx, inside->filename()); !marked) return marked;
  std::error_code ec;
  // fs::remove returns false without an error when nothing was there, so both results are tested
  // and that case gets its own text.
  if (!fs::remove(path, ec) || ec) {
    clear_removed(ctx, inside->filename());
    return fail("Cannot delete register file: " + (ec ? ec.message() : std::string("No such file or directory")));
  }
  // A leftover of an interrupted write.
  fs::remove(tolvar::temp_path_for(path), ec);
  return {};
}

tolvar::Status backup_active_register(tolvar::shell::Context& ctx, std::string filename, OrderedJson data) {
  auto name = file_name_of(filename);
  if (!name) return fail(name.error());
  Json document(std::move(data));
  // Checked before the target is worked out, so a refused document neither creates the backups
  // folder nor replaces a backup.
  if (auto shaped = check_register_shape(document); !shaped) return shaped;
  auto target = backup_file_path(ctx, *name);
  if (!target) return fail(target.error());
  return tolvar::write_json_atomically(*target, document);
}

tolvar::Result<OrderedJson> restore_register_from_backup(tolvar::shell::Context& ctx, std::string register_path) {
  auto clients = clients_dir(ctx);
  if (!clients) return fail(clients.error());
  if (auto checked = tolvar::check_path_text(register_path); !checked) return fail(checked.error());
  auto inside = resolve_inside_clients(ctx, register_path);
  if (!inside) return fail(inside.error());
  auto name = file_name_of(register_path);
  if (!name) return fail(name.error());
  // Tells a lost register from one that is there: this picks the error text when no backup is
  // found and decides whether the old file must be looked at before it is overwritten.
  const bool present = !tolvar::state_detail::absence(*inside);
  auto backup = find_register_backup(ctx, *name);
  // A register whose file was lost comes back from its backup; without one it is
  // simply not there.
  if (!present && !backup) return fail("Register file not found.");
  if (!backup) return fail("No valid backup found for this register.");
  auto text = tolvar::read_file_if_present(*backup);
  if (!text) return fail("Cannot read backup file: " + text.error());
  if (!text->has_value()) return fail("Cannot read backup file: No such file or directory");
  auto document = parse_json_text(**text);
  if (!document) return fail("Backup file contains invalid JSON.");
  if (present) {
    if (auto kept = keep_damaged_register(*inside); !kept) return fail(kept.error());
  }
  if (auto written = tolvar::write_json_atomically(*inside, *document); !written) return fail(written.error());
  // Cleared only after the write, so a failed restore leaves a deleted register marked.
  clear_removed(ctx, *name);
  return OrderedJson(std::move(*document));
}

}  // namespace assetdesk
