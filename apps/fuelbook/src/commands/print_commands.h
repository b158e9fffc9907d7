#pragma once
// The weekly-sheet print commands: the page's finished sheet document written as an
// HTML file and opened with the default application (normally the browser, where the
// user prints it or saves it as PDF). Neither takes the storage lock: they touch no
// company data.

#include "native/export_name.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "shell/context.h"

#include <string>
#include <string_view>

namespace fuelbook {

inline constexpr std::string_view kPrintsFolder = "prints";
// A print file's name: from the suggested name (a sheet id), ".html" once.
inline constexpr tolvar::ExportNameRule kPrintFileName{".html", "diesel-week-sheet"};

// Writes `html` as `prints/<print file name>` in the data directory, replacing the
// file that is there by a temporary file and a rename (a link at that name is
// replaced, never followed; `prints` itself must be a real folder, created when
// missing), opens it with the default application given its one path, and answers
// that path. Blank HTML is refused before anything is created.
tolvar::Result<std::string> open_sheet_print_html(tolvar::shell::Context& ctx, std::string_view html,
                                                  const std::string& suggested_name);

// Asks where to save the sheet, writes it there and opens it; the path, or null when
// the user cancels.
tolvar::Result<tolvar::OrderedJson> save_sheet_print_html(tolvar::shell::Context& ctx, std::string_view html,
                                                          const std::string& suggested_name);

}  // namespace fuelbook
