#pragma once
// The body of export_vat_workbook: the finished working paper written, unchanged,
// where the user chooses in the save dialog. No lock and no state file.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/args.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace vatdesk {

inline constexpr std::string_view kDefaultExportStem = "Vatdesk reconciliation";

// The chosen path as text, null when the user cancels, or one sentence.
tolvar::Result<tolvar::OrderedJson> export_vat_workbook(tolvar::shell::Context& ctx, const tolvar::shell::Bytes& bytes,
                                                        const std::string& suggested_name);

}  // namespace vatdesk
