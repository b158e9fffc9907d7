#pragma once
// The file name an Excel export proposes in its save dialog, cleaned from the name
// the page suggests so that every platform accepts it.

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvar {

// Longest stem kept, in Unicode scalar values.
inline constexpr std::size_t kExportStemLimit = 150;

// The nine characters " * / : < > ? \ | and every control character (U+0000-U+001F,
// U+007F-U+009F) become spaces; runs of Unicode white space become one space and the
// ends are trimmed; one trailing ".xlsx" or ".XLSX" (no other spelling) is dropped
// and the rest trimmed; nothing left gives `default_stem`; a longer stem keeps its
// first 150 characters, trimmed again. The answer is the stem and ".xlsx".
// Bytes of `suggested` that are not UTF-8 count as U+FFFD.
std::string xlsx_export_name(std::string_view suggested, std::string_view default_stem);

}  // namespace tolvar
