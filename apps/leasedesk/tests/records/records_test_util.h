#pragma once
// Helpers of the record tests: fixtures, parsing, and the round-trip property
// (read -> write -> read gives the same record and the same bytes, in the compact
// form and in the pretty value-tree form of the stored files).

#include "native/testing/source_path.h"
#include "native/json_reader.h"
#include "native/json_writer.h"
#include "records/json_write.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace leasedesk::records_test {

inline std::string read_fixture(std::string_view name) {
  const auto path = tolvar::testing::source_path(__FILE__).parent_path() / "fixtures" / std::string(name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << "cannot open " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A value tree from JSON text that must parse.
inline tolvar::Json parse(std::string_view text) {
  auto tree = tolvar::parse_json_strict(text);
  EXPECT_TRUE(tree.ok()) << (tree.ok() ? "" : tree.error()) << "\n" << text;
  return tree.ok() ? tree.value() : tolvar::Json();
}

// The text without white space, members in the order of the text: the canonical
// compact form of a fixture written in declaration order with canonical numbers.
inline std::string minified(std::string_view text) {
  auto tree = tolvar::parse_json_strict_ordered(text);
  EXPECT_TRUE(tree.ok()) << (tree.ok() ? "" : tree.error());
  return tree.ok() ? tolvar::write_json_compact(tree.value()) : std::string();
}

// Reads `tree` with `Reader`, which must accept it.
template <auto Reader>
auto read_ok(const tolvar::Json& tree) {
  auto record = Reader(tree);
  EXPECT_TRUE(record.ok()) << (record.ok() ? "" : record.error());
  return record.ok() ? record.value() : std::remove_cvref_t<decltype(record.value())>{};
}

// The refusal message of `Reader` for `text`; "(accepted)" when it reads.
template <auto Reader>
std::string refusal(std::string_view text) {
  auto tree = tolvar::parse_json_strict(text);
  if (!tree) return "(unparsable) " + tree.error();
  auto record = Reader(*tree);
  return record.ok() ? std::string("(accepted)") : record.error();
}

// Compact and value-tree round trips of a record read from `text`.
template <auto Reader>
void expect_round_trips(std::string_view text) {
  auto first = Reader(parse(text));
  ASSERT_TRUE(first.ok()) << first.error();
  const auto& record = first.value();

  const std::string compact = to_compact_json(record);
  auto again = Reader(parse(compact));
  ASSERT_TRUE(again.ok()) << again.error() << "\n" << compact;
  EXPECT_TRUE(again.value() == record) << compact << "\n" << to_compact_json(again.value());
  EXPECT_EQ(to_compact_json(again.value()), compact);

  const std::string pretty = tolvar::write_json_pretty(to_json_value(record));
  auto from_file = Reader(parse(pretty));
  ASSERT_TRUE(from_file.ok()) << from_file.error() << "\n" << pretty;
  EXPECT_TRUE(from_file.value() == record) << pretty;
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(from_file.value())), pretty);
}

// For a fixture written in declaration order with canonical number texts: the
// compact writer gives exactly the fixture's text without white space, and the
// value tree equals the fixture's parsed tree (same members, nulls, omissions).
template <auto Reader>
void expect_canonical(std::string_view text) {
  auto record = Reader(parse(text));
  ASSERT_TRUE(record.ok()) << record.error();
  EXPECT_EQ(to_compact_json(record.value()), minified(text));
  EXPECT_EQ(to_json_value(record.value()), parse(text));
}

}  // namespace leasedesk::records_test
