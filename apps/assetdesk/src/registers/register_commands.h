#pragma once
// The register commands: one JSON file per client in the clients folder, each with
// one backup of the same name in the backups folder. The native side holds no register
// between commands; each command reads and writes the files anew.

#include "native/json_writer.h"
#include "native/result.h"
#include "registers/register_list.h"
#include "shell/args.h"
#include "shell/context.h"

#include <string>

namespace assetdesk {

// A register document as the page sends it, held with sorted keys as it is checked and
// written. Read straight from the request, so a large register is converted once and
// never copied in the page's key order first.
struct SortedDocument {
  tolvar::Json json;
};
tolvar::Result<SortedDocument> read_arg(const tolvar::OrderedJson& value, tolvar::shell::ArgType<SortedDocument>);

// {status "ok" | "corrupted", data, backupAvailable, backupPath}. Only a file inside
// the clients folder is read; a missing, unreadable, blank or non-JSON file is
// "corrupted", with its valid backup when there is one.
tolvar::Result<tolvar::OrderedJson> load_register(tolvar::shell::Context& ctx, std::string path);
// Validates (a register is an object), checks the (existing) file lies in the
// clients folder, copies the file as it stands to its backup when it reads as a
// register, then writes the document pretty with sorted keys. Nothing is written
// unless every check passes and the backup is kept.
tolvar::Status save_register(tolvar::shell::Context& ctx, std::string path, SortedDocument data);
// A new register file named after the company (a free "_2", "_3"… when taken) with
// the skeleton document; counts it in the configuration; answers its path.
tolvar::Result<std::string> create_register(tolvar::shell::Context& ctx, std::string company_name);
// Removes the register and a leftover temporary sibling; its backup stays, marked as
// the backup of a removed register (so the list does not offer it as a lost one).
// A register whose file is already gone while its backup reads is only marked.
tolvar::Status delete_register(tolvar::shell::Context& ctx, std::string path);
// Writes the document as the backup of the register named by the last component of
// `filename`, replacing the previous backup. Only its shape is checked: anything but
// a register object is refused, so the good backup stays.
tolvar::Status backup_active_register(tolvar::shell::Context& ctx, std::string filename, tolvar::OrderedJson data);
// Writes the register's valid backup over it (or where its lost file was) and answers
// the restored document. A register file that does not read is first copied to
// "<file name>.corrupt" beside it; nothing is written when that copy fails.
tolvar::Result<tolvar::OrderedJson> restore_register_from_backup(tolvar::shell::Context& ctx,
                                                                 std::string register_path);

}  // namespace assetdesk
