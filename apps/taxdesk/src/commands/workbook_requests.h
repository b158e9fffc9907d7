#pragma once
// The request records of create_tax_workbook and save_tax_workbook, read from the
// page's argument. Members of other names are ignored; a member given as null counts
// as absent.

#include "native/json_writer.h"
#include "native/result.h"
#include "shell/args.h"

#include <optional>
#include <string>

namespace taxdesk {

struct CreateTaxWorkbookRequest {
  std::optional<std::string> entity_name;
  // Absent or null: the native default workbook. Held with its members sorted, as stored.
  std::optional<tolvar::Json> workbook;
};

struct SaveTaxWorkbookRequest {
  std::optional<std::string> id;  // absent or null: a new id
  tolvar::Json workbook;          // required; any value, null included; members sorted, as stored
};

tolvar::Result<CreateTaxWorkbookRequest> read_arg(const tolvar::OrderedJson& value,
                                                  tolvar::shell::ArgType<CreateTaxWorkbookRequest>);
tolvar::Result<SaveTaxWorkbookRequest> read_arg(const tolvar::OrderedJson& value,
                                                tolvar::shell::ArgType<SaveTaxWorkbookRequest>);

}  // namespace taxdesk
