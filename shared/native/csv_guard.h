#pragma once
// The guard that keeps a CSV cell from running as a spreadsheet formula, for every
// CSV file a program writes (the page's CSV writers carry the same rule in
// shared/web's csvGuard.ts).

#include <string>
#include <string_view>

namespace tolvar {

// A text whose first character after its leading (Unicode) white space and zero-width
// characters (U+200B, U+FEFF) is "=", "+", "-" or "@" gets one apostrophe in front of
// the whole text, so a spreadsheet shows it as text and never runs it as a formula.
// White space includes the tab, CR and LF, U+3000 and U+2028. A plain number
// (is_plain_number) stays a number, and any other text is answered unchanged.
// Guarding a guarded text changes nothing.
std::string guard_csv_text(std::string_view text);

// Digits with an optional leading minus and an optional decimal point between digits,
// nothing else ("-500.00", "12", not "+1", "1e3", " -5", "-.5" or "1.").
bool is_plain_number(std::string_view text);

}  // namespace tolvar
