#pragma once
// Reading the lease records from JSON value trees: a command argument as it
// arrives, or a stored file's text after tolvar::parse_json_strict (which refuses a
// key given twice). The value kinds of the lease JSON (whole numbers, floats,
// booleans, texts, enumerations, lists, byte strings) each have a reader, and a
// record is read from an object (members in any order, unknown keys skipped) or
// from the array of its member values. Refusals use the JSON layer's wording:
// "missing field `startDate`", "invalid type: string \"x\", expected u32",
// "unknown variant `Monthly`, expected one of `monthly`, `quarterly`, `annually`".

#include "core/decimal.h"
#include "native/json_reader.h"
#include "native/json_writer.h"
#include "native/result.h"
#include "records/enums.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace leasedesk {

using tolvar::Json;
using tolvar::Result;
using tolvar::Status;

// How a refusal names the value it got: "string \"x\"", "integer `5`",
// "floating point `1.5`", "boolean `true`", "null", "map", "sequence".
std::string describe_json_value(const Json& value);
// "invalid type: <value>, expected <expected>".
std::string invalid_type_message(const Json& value, std::string_view expected);
std::string missing_field_message(std::string_view key);
std::string duplicate_field_message(std::string_view key);

namespace records_detail {
// The value the latest refusal on this thread is about (its address only), from
// which the text-form readers work out a line and a column.
inline thread_local const Json* refused_value = nullptr;
// `message` with " at line L, column C" of the refused value when it lies in
// `tree`, which was parsed from `text`.
std::string locate_refusal(std::string message, std::string_view text, const Json& tree);
}  // namespace records_detail

// A refusal about `value`: every reader builds its refusals with this, so that a
// record read from text can say where the refused value stands.
inline tolvar::Failure<std::string> refuse(const Json& value, std::string message) {
  records_detail::refused_value = &value;
  return tolvar::fail(std::move(message));
}

// A JSON integer from 0 to 4294967295; a fraction or an exponent (even 12.0) is refused.
Result<std::uint32_t> read_u32(const Json& value);
// A JSON integer from 0 to 255.
Result<std::uint8_t> read_u8(const Json& value);
// Any JSON number; an integer becomes the nearest float.
Result<double> read_f64(const Json& value);
// Only `true` or `false`.
Result<bool> read_bool(const Json& value);
// A JSON string, kept as given (dates and timestamps included).
Result<std::string> read_text(const Json& value);
// An exact decimal amount: a JSON number or a JSON string of decimal text (the
// decimal layer's read_decimal_amount).
Result<Decimal> read_amount(const Json& value);
// A JSON array of integers from 0 to 255, one per byte.
Result<std::vector<std::uint8_t>> read_byte_array(const Json& value);

// The index of the spelling that `value` names: a string matched exactly, or an
// object whose only key is the spelling and whose value is null.
Result<std::size_t> read_spelling(const Json& value, std::span<const std::string_view> spellings);
// "`a` or `b`" / "one of `a`, `b`, `c`", the list of an unknown-spelling refusal.
std::string expected_spellings(std::span<const std::string_view> spellings);

template <SpelledEnum E>
Result<E> read_enum(const Json& value) {
  auto index = read_spelling(value, EnumSpellings<E>::kValues);
  if (!index) return tolvar::fail(std::move(index).error());
  return static_cast<E>(*index);
}

namespace records_detail {
template <class R>
struct ResultValue;
template <class T>
struct ResultValue<Result<T>> {
  using type = T;
};
template <class M>
struct MemberOf;
template <class C, class T>
struct MemberOf<T C::*> {
  using record = C;
  using type = T;
};
}  // namespace records_detail

// The value type a reader function gives.
template <auto Reader>
using read_type_t = typename records_detail::ResultValue<std::invoke_result_t<decltype(Reader), const Json&>>::type;

// A JSON array, each element read with `Element`; the first refused element fails the list.
template <auto Element>
Result<std::vector<read_type_t<Element>>> read_list(const Json& value) {
  if (!value.is_array()) return refuse(value, invalid_type_message(value, "a sequence"));
  std::vector<read_type_t<Element>> items;
  items.reserve(value.size());
  for (const Json& element : value) {
    auto item = Element(element);
    if (!item) return tolvar::fail(std::move(item).error());
    items.push_back(std::move(item).value());
  }
  return items;
}

// --- Records ------------------------------------------------------------------

// What an absent or null member gives.
enum class Presence : std::uint8_t {
  kRequired,   // absent or null: refused
  kOptional,   // absent or null: none
  kDefaulted,  // absent: the record's default; null: refused
};

// One member of a record: its key, an optional second spelling read as the same
// member, and the function that reads its value into the record.
template <class R>
struct FieldSpec {
  std::string_view key;
  Presence presence;
  Status (*read)(const Json& value, R& record);
  std::string_view alias = {};
  // The same member read straight from a file's text (see TextReader below).
  bool (*read_text)(tolvar::JsonCursor& cursor, R& record) = nullptr;
};

// A record's members in declaration order. `min_array_len` is how many leading
// elements its array form must give; the rest may be left off the end.
template <class R, std::size_t N>
struct RecordSpec {
  std::string_view name;
  std::size_t min_array_len;
  std::array<FieldSpec<R>, N> fields;
};

namespace records_detail {
template <auto Member, auto Reader>
Status read_member(const Json& value, typename MemberOf<decltype(Member)>::record& record) {
  auto result = Reader(value);
  if (!result) return tolvar::fail(std::move(result).error());
  record.*Member = std::move(result).value();
  return {};
}
std::string array_length_message(std::size_t got, std::string_view name, std::size_t min, std::size_t max);
template <auto Member, auto Reader>
bool read_member_text(tolvar::JsonCursor& cursor, typename MemberOf<decltype(Member)>::record& record);
}  // namespace records_detail

// A member read by `Reader` into `Member` (a plain or an optional member).
template <auto Member, auto Reader>
constexpr FieldSpec<typename records_detail::MemberOf<decltype(Member)>::record> field(std::string_view key,
                                                                                       Presence presence,
                                                                                       std::string_view alias = {}) {
  return {key, presence, &records_detail::read_member<Member, Reader>, alias,
          &records_detail::read_member_text<Member, Reader>};
}

// Reads one record. Starts from `R{}`, so R's default member values are the
// defaults of absent members. Object form: unknown keys skipped, a member given
// twice (also under its two spellings) refused, null gives none for an optional
// member, and at the end the first missing required member in declaration order is
// refused. Array form: member values in declaration order, at least
// `min_array_len` of them and no more than the record has.
template <class R, std::size_t N>
Result<R> read_record(const Json& value, const RecordSpec<R, N>& spec) {
  R record{};
  if (value.is_object()) {
    std::array<bool, N> seen{};
    for (auto it = value.begin(); it != value.end(); ++it) {
      const std::string& key = it.key();
      std::size_t index = 0;
      while (index < N && spec.fields[index].key != key &&
             (spec.fields[index].alias.empty() || spec.fields[index].alias != key)) {
        ++index;
      }
      if (index == N) continue;
      const FieldSpec<R>& member = spec.fields[index];
      if (seen[index]) return refuse(*it, duplicate_field_message(member.key));
      seen[index] = true;
      if (it->is_null() && member.presence == Presence::kOptional) continue;
      if (auto status = member.read(*it, record); !status) return tolvar::fail(std::move(status).error());
    }
    for (std::size_t index = 0; index < N; ++index) {
      if (!seen[index] && spec.fields[index].presence == Presence::kRequired) {
        return refuse(value, missing_field_message(spec.fields[index].key));
      }
    }
    return record;
  }
  if (value.is_array()) {
    const std::size_t count = value.size();
    if (count < spec.min_array_len || count > N) {
      return refuse(value, records_detail::array_length_message(count, spec.name, spec.min_array_len, N));
    }
    for (std::size_t index = 0; index < count; ++index) {
      const Json& element = value[index];
      const FieldSpec<R>& member = spec.fields[index];
      if (element.is_null() && member.presence == Presence::kOptional) continue;
      if (auto status = member.read(element, record); !status) return tolvar::fail(std::move(status).error());
    }
    return record;
  }
  return refuse(value, invalid_type_message(value, "struct " + std::string(spec.name)));
}

// --- Reading straight from a stored file's text ---------------------------------
//
// The register file runs to tens of megabytes, so its bulk is read from the text
// with a tolvar::JsonCursor instead of through a value tree. A type read that way has
// a TextReader: `kTreeReader`, the tree reader it stands in for, and `read`, which
// answers false on anything that reader would refuse (the caller then reads the whole
// text through the tree readers, which name the problem) and otherwise gives exactly
// what that reader gives. A value of any other type, or one read by another reader,
// goes through a value tree of its own text, so every reader keeps its own rules.
template <class T>
struct TextReader;

namespace records_detail {

template <auto Value>
struct ValueTag {};

// The readers are compared as template arguments rather than with `==`: GCC does not
// fold a comparison of function addresses into a constant while null-pointer checks
// are kept (-fno-delete-null-pointer-checks, which the null sanitizer implies).
template <class T, auto Reader>
constexpr bool reads_as_text() {
  if constexpr (requires { TextReader<T>::kTreeReader; }) {
    return std::is_same_v<ValueTag<TextReader<T>::kTreeReader>, ValueTag<Reader>>;
  }
  return false;
}

template <auto Reader>
bool read_tree_text(std::string_view text, read_type_t<Reader>& out) {
  auto tree = tolvar::parse_json_strict(text);
  if (!tree) return false;
  auto value = Reader(*tree);
  if (!value) return false;
  out = std::move(value).value();
  return true;
}

// The next value through a value tree of its own text.
template <auto Reader>
bool read_through_tree(tolvar::JsonCursor& cursor, read_type_t<Reader>& out) {
  std::string_view text;
  return cursor.skip_value(text) && read_tree_text<Reader>(text, out);
}

}  // namespace records_detail

// The next value as `Reader` reads it.
template <auto Reader>
bool read_value_text(tolvar::JsonCursor& cursor, read_type_t<Reader>& out) {
  using T = read_type_t<Reader>;
  if constexpr (records_detail::reads_as_text<T, Reader>()) {
    return TextReader<T>::read(cursor, out);
  } else {
    return records_detail::read_through_tree<Reader>(cursor, out);
  }
}

template <auto Member, auto Reader>
bool records_detail::read_member_text(tolvar::JsonCursor& cursor,
                                      typename MemberOf<decltype(Member)>::record& record) {
  read_type_t<Reader> value{};
  if (!read_value_text<Reader>(cursor, value)) return false;
  record.*Member = std::move(value);
  return true;
}

// read_record's object form from the text; other forms go through a value tree.
template <class R, std::size_t N>
bool read_record_text(tolvar::JsonCursor& cursor, const RecordSpec<R, N>& spec, R& out) {
  if (cursor.peek() != tolvar::JsonCursor::Kind::kObject) {
    std::string_view text;
    if (!cursor.skip_value(text)) return false;
    auto tree = tolvar::parse_json_strict(text);
    if (!tree) return false;
    auto record = read_record(*tree, spec);
    if (!record) return false;
    out = std::move(record).value();
    return true;
  }
  R record{};
  std::array<bool, N> seen{};
  tolvar::JsonKeySet unknown;
  std::string_view key;
  if (!cursor.begin_object()) return false;
  while (cursor.next_key(key)) {
    std::size_t index = 0;
    while (index < N && spec.fields[index].key != key &&
           (spec.fields[index].alias.empty() || spec.fields[index].alias != key)) {
      ++index;
    }
    std::string_view skipped;
    if (index == N) {
      // Skipped, but a key given twice is refused here as by the strict parser.
      if (!unknown.insert(key)) return false;
      if (!cursor.skip_value(skipped)) return false;
      continue;
    }
    if (seen[index]) return false;
    seen[index] = true;
    const FieldSpec<R>& member = spec.fields[index];
    if (member.presence == Presence::kOptional && cursor.peek_null()) {
      if (!cursor.skip_value(skipped)) return false;
      continue;
    }
    if (!member.read_text(cursor, record)) return false;
  }
  if (!cursor.ok()) return false;
  for (std::size_t index = 0; index < N; ++index) {
    if (!seen[index] && spec.fields[index].presence == Presence::kRequired) return false;
  }
  out = std::move(record);
  return true;
}

// A record type's TextReader: its tree reader and its text reader, a function of its
// file that calls read_record_text with the record's RecordSpec.
template <auto Reader, auto Text>
struct RecordTextReader {
  static constexpr auto kTreeReader = Reader;
  static bool read(tolvar::JsonCursor& cursor, read_type_t<Reader>& out) { return Text(cursor, out); }
};

template <>
struct TextReader<std::uint32_t> {
  static constexpr auto kTreeReader = &read_u32;
  static bool read(tolvar::JsonCursor& cursor, std::uint32_t& out);
};

template <>
struct TextReader<std::string> {
  static constexpr auto kTreeReader = &read_text;
  static bool read(tolvar::JsonCursor& cursor, std::string& out);
};

template <>
struct TextReader<Decimal> {
  static constexpr auto kTreeReader = &read_amount;
  static bool read(tolvar::JsonCursor& cursor, Decimal& out);
};

template <SpelledEnum E>
struct TextReader<E> {
  static constexpr auto kTreeReader = &read_enum<E>;
  static bool read(tolvar::JsonCursor& cursor, E& out) {
    if (cursor.peek() != tolvar::JsonCursor::Kind::kString) {
      return records_detail::read_through_tree<kTreeReader>(cursor, out);
    }
    std::string_view text;
    if (!cursor.read_string(text)) return false;
    const auto& spellings = EnumSpellings<E>::kValues;
    for (std::size_t i = 0; i < spellings.size(); ++i) {
      if (spellings[i] == text) {
        out = static_cast<E>(i);
        return true;
      }
    }
    return false;
  }
};

template <class T>
  requires(requires { TextReader<T>::kTreeReader; })
struct TextReader<std::vector<T>> {
  static constexpr auto kTreeReader = &read_list<TextReader<T>::kTreeReader>;
  static bool read(tolvar::JsonCursor& cursor, std::vector<T>& out) {
    if (cursor.peek() != tolvar::JsonCursor::Kind::kArray) {
      return records_detail::read_through_tree<kTreeReader>(cursor, out);
    }
    if (!cursor.begin_array()) return false;
    out.clear();
    while (cursor.next_element()) {
      if (!TextReader<T>::read(cursor, out.emplace_back())) return false;
    }
    return cursor.ok();
  }
};

// Parses a stored file's text strictly, then reads it with `Reader`. A refusal of
// the reader ends with the line and column of the refused value (for a missing
// member, of the closing brace of its object): "missing field `theme` at line 3,
// column 1"; the parser's own refusals carry theirs. A record with a TextReader is
// read straight from the text first; only a text that reading refuses is parsed
// into a tree, to give the same refusal as ever.
template <auto Reader>
Result<read_type_t<Reader>> read_from_text(std::string_view text) {
  using T = read_type_t<Reader>;
  if constexpr (records_detail::reads_as_text<T, Reader>()) {
    tolvar::JsonCursor cursor(text);
    T record{};
    if (TextReader<T>::read(cursor, record) && cursor.finish()) return record;
  }
  auto tree = tolvar::parse_json_strict(text);
  if (!tree) return tolvar::fail(std::move(tree).error());
  records_detail::refused_value = nullptr;
  auto record = Reader(*tree);
  if (!record) return tolvar::fail(records_detail::locate_refusal(std::move(record).error(), text, *tree));
  return record;
}

}  // namespace leasedesk
