#pragma once
// The file name an export proposes in its save dialog (or a print file takes),
// cleaned from the name the page suggests so that every platform accepts it and the
// name shown is the name written.

#include <cstddef>
#include <string>
#include <string_view>

namespace tolvar {

// Longest stem of an Excel export of vatdesk and taxdesk, in Unicode scalar values.
inline constexpr std::size_t kExportStemLimit = 150;

// How one kind of file is named: its suffix (lower case, with the dot), the stem
// when nothing is left, and the longest stem (0: no limit) counted in characters or
// in UTF-8 bytes (cut at a character boundary).
struct ExportNameRule {
  enum class Unit { kCharacters, kBytes };
  std::string_view suffix;
  std::string_view default_stem;
  std::size_t stem_limit = 0;
  Unit limit_unit = Unit::kCharacters;
};

// Bidirectional controls (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) are
// dropped, so the name shown reads as the name written ("na<U+202E>me.exe" is
// "name.exe"); the nine characters " * / : < > ? \ | and every control character
// (U+0000-U+001F, U+007F-U+009F) become spaces; runs of Unicode white space become one
// space and the ends are trimmed; one trailing suffix all in lower case or all in
// capitals (no other spelling) is dropped and the rest trimmed; nothing left gives
// `default_stem`; a longer stem is cut to the limit and trimmed again. The answer is
// the stem and the suffix. Bytes of `suggested` that are not UTF-8 count as U+FFFD.
std::string export_name(std::string_view suggested, const ExportNameRule& rule);

// export_name with ".xlsx", `default_stem` and a stem of at most 150 characters.
std::string xlsx_export_name(std::string_view suggested, std::string_view default_stem);

}  // namespace tolvar
