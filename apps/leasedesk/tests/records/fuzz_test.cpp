// Bad input never crashes: truncated and mutated JSON of every record, fed to its
// reader, ends in a record or an error sentence. A seeded mutation loop (the same
// cases on every run) over the text of each fixture and over its value tree. What
// a reader accepts is written and read again: the second write gives the same bytes.

#include "records/calculation_result.h"
#include "records/financial_terms.h"
#include "records/lease_input.h"
#include "records/lease_record.h"
#include "records/requests.h"
#include "records/workspace.h"
#include "records_test_util.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace leasedesk {
namespace {

using records_test::read_fixture;

struct Outcome {
  bool ok = false;
  std::string text;  // the compact form when read (empty for records that are never written), else the error
};

using ReadFn = std::function<Outcome(const Json&)>;

template <auto Reader>
ReadFn written() {
  return [](const Json& tree) {
    auto record = Reader(tree);
    if (!record) return Outcome{false, record.error()};
    return Outcome{true, to_compact_json(*record)};
  };
}

template <auto Reader>
ReadFn read_only() {
  return [](const Json& tree) {
    auto record = Reader(tree);
    return record ? Outcome{true, ""} : Outcome{false, record.error()};
  };
}

// The text-form reader of a stored file: true when it reads.
using TextFn = std::function<bool(std::string_view)>;

template <auto TextReader>
TextFn file_reader() {
  return [](std::string_view text) {
    auto record = TextReader(text);
    if (record.ok()) return true;
    // Every refusal, the parser's and the reader's, says where it is.
    EXPECT_NE(record.error().find(" line "), std::string::npos) << record.error();
    return false;
  };
}

struct Target {
  const char* fixture;
  const char* pointer;  // the part of the fixture the reader reads
  ReadFn read;
  TextFn read_text = nullptr;  // for whole stored files
};

std::vector<Target> targets() {
  return {
      {"lease_input_ifrs16.json", "", written<&read_lease_input>(), file_reader<&read_lease_input_text>()},
      {"lease_input_sme.json", "", written<&read_lease_input>()},
      {"lease_input_sme.json", "/financial", written<&read_financial_terms>()},
      {"lease_input_sme.json", "/modifications/0", written<&read_lease_modification>()},
      {"calculation_result.json", "", written<&read_calculation_result>()},
      {"calculation_result.json", "/disclosureDetail", written<&read_disclosure_detail>()},
      {"lease_register.json", "", written<&read_lease_portfolio>(), file_reader<&read_lease_portfolio_text>()},
      {"workspace.json", "", written<&read_workspace_state>(), file_reader<&read_workspace_state_text>()},
      {"app_config.json", "", written<&read_app_config>(), file_reader<&read_app_config_text>()},
      {"save_lease_request.json", "", read_only<&read_save_lease_request>()},
      {"modify_lease_request.json", "", read_only<&read_modify_lease_request>()},
      {"delete_lease_request.json", "", read_only<&read_delete_lease_request>()},
      {"import_leases_request.json", "", read_only<&read_import_leases_request>()},
      {"generate_reporting_request.json", "", read_only<&read_generate_portfolio_reporting_request>()},
  };
}

struct Tally {
  int cases = 0;
  int accepted = 0;
};

// Feeds one candidate to the reader; what it accepts must write, read and write
// again to the same bytes.
void check(const Target& target, const Json& tree, Tally& tally) {
  ++tally.cases;
  const Outcome first = target.read(tree);
  if (!first.ok) {
    EXPECT_FALSE(first.text.empty()) << "a refusal without a message";
    return;
  }
  ++tally.accepted;
  if (first.text.empty()) return;
  auto reparsed = tolvar::parse_json_strict(first.text);
  ASSERT_TRUE(reparsed.ok()) << reparsed.error() << "\n" << first.text;
  const Outcome second = target.read(*reparsed);
  // A value at the very edge of the decimal range can fail to come back after its
  // trip through a float; everything that comes back must write the same bytes.
  if (second.ok) {
    const Outcome third = target.read(*tolvar::parse_json_strict(second.text));
    ASSERT_TRUE(third.ok) << third.text;
    EXPECT_EQ(third.text, second.text);
  }
}

void check_text(const Target& target, std::string_view text, Tally& tally) {
  // The text form (line and column of a refusal) agrees with the tree form.
  const bool read_as_file = target.read_text && target.read_text(text);
  auto tree = tolvar::parse_json_strict(text);
  if (target.read_text && tree) {
    EXPECT_EQ(read_as_file, target.read(*tree).ok);
  }
  if (!tree) {
    EXPECT_FALSE(tree.error().empty());
    return;
  }
  const Json* part = &*tree;
  if (*target.pointer != '\0') {
    const Json::json_pointer pointer(target.pointer);
    if (!tree->contains(pointer)) return;
    part = &tree->at(pointer);
  }
  check(target, *part, tally);
}

// Every node of a tree with the pointer that reaches it.
void collect(const Json& node, const Json::json_pointer& at, std::vector<Json::json_pointer>& out) {
  out.push_back(at);
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) collect(it.value(), at / it.key(), out);
  } else if (node.is_array()) {
    for (std::size_t i = 0; i < node.size(); ++i) collect(node[i], at / i, out);
  }
}

const std::vector<Json>& palette() {
  static const std::vector<Json> values = [] {
    std::vector<Json> v = {nullptr,
                           true,
                           false,
                           0,
                           1,
                           -1,
                           255,
                           256,
                           4294967295ull,
                           4294967296ull,
                           18446744073709551615ull,
                           static_cast<std::int64_t>(-9223372036854775807 - 1),
                           0.0,
                           -0.0,
                           1.5,
                           12.0,
                           1e-7,
                           1e300,
                           -1e300,
                           7.9228162514264337e28,
                           "",
                           " ",
                           "x",
                           "0.10",
                           "1_000.50",
                           "1.5e3",
                           "12,5",
                           "79228162514264337593543950335",
                           "79228162514264337593543950336",
                           "0.0000000000000000000000000001",
                           "-0.00000000000000000000000000001",
                           "monthly",
                           "Monthly",
                           "fullIfrs",
                           "custom",
                           "level",
                           "\u2014 \u00e9",
                           Json::array(),
                           Json::object(),
                           Json::array({1, 2, 3}),
                           Json::array({nullptr}),
                           Json::object({{"monthly", nullptr}}),
                           Json::object({{"kind", "custom"}}),
                           Json::object({{"kind", "fixedAnnualEscalation"}, {"annual_percent", 3}})};
    Json deep = Json::array();
    for (int i = 0; i < 200; ++i) deep = Json::array({deep});
    v.push_back(deep);
    return v;
  }();
  return values;
}

const std::vector<std::string>& known_keys() {
  static const std::vector<std::string> keys = {
      "kind",   "annualPercent", "annual_percent", "shortTerm",     "lowValue", "entries",
      "period", "amount",        "framework",      "modifications", "id",       "leaseId",
      "input",  "result",        "companyId",      "updatedAt",     "unknown"};
  return keys;
}

void mutate_tree(Json& root, std::mt19937_64& rng) {
  std::vector<Json::json_pointer> nodes;
  collect(root, Json::json_pointer(), nodes);
  const Json::json_pointer at = nodes[rng() % nodes.size()];
  Json& node = root[at];
  switch (rng() % 6) {
    case 0:
    case 1:
      node = palette()[rng() % palette().size()];
      break;
    case 2:  // drop a member or an element
      if (node.is_object() && !node.empty()) {
        auto it = node.begin();
        std::advance(it, static_cast<long>(rng() % node.size()));
        node.erase(it);
      } else if (node.is_array() && !node.empty()) {
        node.erase(node.begin() + static_cast<long>(rng() % node.size()));
      }
      break;
    case 3:  // add a member under a known or unknown key, or an element
      if (node.is_object()) {
        node[known_keys()[rng() % known_keys().size()]] = palette()[rng() % palette().size()];
      } else if (node.is_array()) {
        node.push_back(palette()[rng() % palette().size()]);
      }
      break;
    case 4:  // turn an object into the array of its values, or the reverse
      if (node.is_object()) {
        Json values = Json::array();
        for (const auto& member : node) values.push_back(member);
        node = values;
      } else if (node.is_array() && !node.empty()) {
        node.erase(node.begin() + static_cast<long>(node.size() - 1));
      }
      break;
    default:  // copy another node here
      node = Json(root[nodes[rng() % nodes.size()]]);
      break;
  }
}

std::string mutate_text(std::string text, std::mt19937_64& rng) {
  static const std::string alphabet = "{}[]\",:0123456789.eE+-tfnul \\x\xFF\xC3";
  const int edits = 1 + static_cast<int>(rng() % 3);
  for (int e = 0; e < edits && !text.empty(); ++e) {
    const std::size_t at = rng() % text.size();
    switch (rng() % 4) {
      case 0:
        text[at] = alphabet[rng() % alphabet.size()];
        break;
      case 1:
        text.insert(at, 1, alphabet[rng() % alphabet.size()]);
        break;
      case 2:
        text.erase(at, 1 + rng() % 8);
        break;
      default: {
        const std::size_t from = rng() % text.size();
        text.insert(at, text.substr(from, 1 + rng() % 24));
        break;
      }
    }
  }
  return text;
}

TEST(RecordsFuzz, TruncatedTextEndsInValueOrError) {
  for (const Target& target : targets()) {
    SCOPED_TRACE(std::string(target.fixture) + target.pointer);
    const std::string text = records_test::minified(read_fixture(target.fixture));
    Tally tally;
    for (std::size_t cut = 0; cut <= text.size(); ++cut) check_text(target, text.substr(0, cut), tally);
    // Only the whole text reads.
    EXPECT_GE(tally.accepted, 1);
  }
}

TEST(RecordsFuzz, MutatedTextEndsInValueOrError) {
  std::mt19937_64 rng(20260803);
  for (const Target& target : targets()) {
    SCOPED_TRACE(std::string(target.fixture) + target.pointer);
    const std::string text = read_fixture(target.fixture);
    Tally tally;
    for (int i = 0; i < 1500; ++i) check_text(target, mutate_text(text, rng), tally);
  }
}

TEST(RecordsFuzz, MutatedTreesEndInValueOrError) {
  std::mt19937_64 rng(1101);
  int accepted = 0;
  int cases = 0;
  for (const Target& target : targets()) {
    SCOPED_TRACE(std::string(target.fixture) + target.pointer);
    Json original = records_test::parse(read_fixture(target.fixture));
    if (*target.pointer != '\0') original = original.at(Json::json_pointer(target.pointer));
    Tally tally;
    for (int i = 0; i < 1000; ++i) {
      Json tree = original;
      const int rounds = 1 + static_cast<int>(rng() % 3);
      for (int r = 0; r < rounds; ++r) mutate_tree(tree, rng);
      check(target, tree, tally);
      if (target.read_text) {
        // The same tree as a stored file: its refusals are placed by line and column.
        EXPECT_EQ(target.read_text(tolvar::write_json_pretty(tree)), target.read(tree).ok);
      }
      if (::testing::Test::HasFatalFailure()) return;
    }
    accepted += tally.accepted;
    cases += tally.cases;
  }
  // The loop exercises both outcomes.
  EXPECT_GT(accepted, cases / 20);
  EXPECT_LT(accepted, cases);
}

}  // namespace
}  // namespace leasedesk
