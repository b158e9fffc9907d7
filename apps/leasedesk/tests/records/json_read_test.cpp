// The value kinds and the record rules of the lease JSON: whole
// numbers, floats, booleans, texts, byte strings, enumerations and records in
// object and array form, with the JSON layer's wording of each refusal.

#include "records/json_read.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace leasedesk {
namespace {

using records_test::parse;

// Pins what each JSON reader accepts and the exact sentence it gives when it refuses. A text is
// parsed to a tree, one reader runs over the tree, and this helper reduces the result to a single
// string: the refusal, or "(accepted)" without the value, so accepted values are checked by
// calling the reader directly. The tests go from single values to byte lists and enumerations,
// then to whole records through a small sample record and its field table, and end with reading
// from raw text, where positions are known.
template <auto Reader>
std::string message(std::string_view text) {
  auto result = Reader(parse(text));
  return result.ok() ? std::string("(accepted)") : result.error();
}

TEST(JsonReadU32, LimitsAndRefusals) {
  struct Case {
    const char* json;
    const char* expected;  // the value, or the refusal
  };
  // Two kinds of refusal are kept apart. An integer outside 0 to 4294967295 is an invalid value;
  // anything that is not an integer is an invalid type, even 12.0, which has no fraction. An
  // exponent makes a number a float too, so 1e1 is reported as 10.0.
  const Case cases[] = {
      {"0", "0"},
      {"4294967295", "4294967295"},
      {"60", "60"},
      {"4294967296", "invalid value: integer `4294967296`, expected u32"},
      {"-1", "invalid value: integer `-1`, expected u32"},
      {"-9223372036854775808", "invalid value: integer `-9223372036854775808`, expected u32"},
      {"18446744073709551615", "invalid value: integer `18446744073709551615`, expected u32"},
      {"12.0", "invalid type: floating point `12.0`, expected u32"},
      {"12.5", "invalid type: floating point `12.5`, expected u32"},
      {"1e1", "invalid type: floating point `10.0`, expected u32"},
      {"\"60\"", "invalid type: string \"60\", expected u32"},
      {"true", "invalid type: boolean `true`, expected u32"},
      {"null", "invalid type: null, expected u32"},
      {"[]", "invalid type: sequence, expected u32"},
      {"{}", "invalid type: map, expected u32"},
  };
  for (const auto& c : cases) {
    auto v = read_u32(parse(c.json));
    // The value is printed as text so that accepted and refused rows can share one expected
    // column.
    EXPECT_EQ(v.ok() ? std::to_string(*v) : v.error(), c.expected) << c.json;
  }
  // A tree built in code may hold a signed integer that is not negative.
  EXPECT_EQ(*read_u32(Json(static_cast<std::int64_t>(7))), 7u);
}

TEST(JsonReadF64, AnyNumber) {
  EXPECT_EQ(*read_f64(parse("8.5")), 8.5);
  // Integers, negative ones included, are widened to a float, whereas the whole-number reader does
  // not take floats.
  EXPECT_EQ(*read_f64(parse("12")), 12.0);
  EXPECT_EQ(*read_f64(parse("-3")), -3.0);
  EXPECT_EQ(*read_f64(parse("1e-6")), 1e-6);
  // This is 2^64, one past the largest unsigned 64-bit integer, and it still reads as a number. As
  // a power of two it is exact in a double, so plain equality works.
  EXPECT_EQ(*read_f64(parse("18446744073709551616")), 18446744073709551616.0);
  EXPECT_EQ(message<&read_f64>("\"8.5\""), "invalid type: string \"8.5\", expected f64");
  EXPECT_EQ(message<&read_f64>("null"), "invalid type: null, expected f64");
  EXPECT_EQ(message<&read_f64>("false"), "invalid type: boolean `false`, expected f64");
}

TEST(JsonReadBool, Strict) {
  EXPECT_TRUE(*read_bool(parse("true")));
  EXPECT_FALSE(*read_bool(parse("false")));
  // Neither 0 nor 1 stands in for a boolean, and neither does the quoted word.
  EXPECT_EQ(message<&read_bool>("0"), "invalid type: integer `0`, expected a boolean");
  EXPECT_EQ(message<&read_bool>("1"), "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(message<&read_bool>("\"true\""), "invalid type: string \"true\", expected a boolean");
  EXPECT_EQ(message<&read_bool>("null"), "invalid type: null, expected a boolean");
}

TEST(JsonReadText, KeptAsGiven) {
  // 30 February passes because the text reader looks only at the kind of the value, not at what it
  // says.
  EXPECT_EQ(*read_text(parse("\"2026-02-30\"")), "2026-02-30");
  // The doubled backslashes put JSON escapes into the parsed text; the parser decodes them, and
  // the spaces at both ends stay.
  EXPECT_EQ(*read_text(parse("\"  spaced \\u2014 \\\"q\\\" \"")), "  spaced \u2014 \"q\" ");
  EXPECT_EQ(message<&read_text>("5"), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(message<&read_text>("null"), "invalid type: null, expected a string");
  EXPECT_EQ(message<&read_text>("[\"a\"]"), "invalid type: sequence, expected a string");
}

TEST(JsonReadByteArray, BytesFrom0To255) {
  auto bytes = read_byte_array(parse("[80, 75, 3, 4]"));
  ASSERT_TRUE(bytes.ok());
  EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{80, 75, 3, 4}));
  // An empty list is a valid, empty result; null, checked last, is a refusal.
  EXPECT_TRUE(read_byte_array(parse("[]"))->empty());
  EXPECT_EQ(*read_byte_array(parse("[0, 255]")), (std::vector<std::uint8_t>{0, 255}));
  // The elements follow the same split as u32: 256 and -1 are invalid values, while 1.5 and a
  // quoted 1 are invalid types. One bad element refuses the whole list.
  EXPECT_EQ(message<&read_byte_array>("[1, 256]"), "invalid value: integer `256`, expected u8");
  EXPECT_EQ(message<&read_byte_array>("[-1]"), "invalid value: integer `-1`, expected u8");
  EXPECT_EQ(message<&read_byte_array>("[1.5]"), "invalid type: floating point `1.5`, expected u8");
  EXPECT_EQ(message<&read_byte_array>("[\"1\"]"), "invalid type: string \"1\", expected u8");
  EXPECT_EQ(message<&read_byte_array>("\"UEsDBA==\""), "invalid type: string \"UEsDBA==\", expected a sequence");
  EXPECT_EQ(message<&read_byte_array>("null"), "invalid type: null, expected a sequence");
}

TEST(JsonReadEnum, SpellingsAndOneKeyObjects) {
  EXPECT_EQ(*read_enum<PaymentInterval>(parse("\"quarterly\"")), PaymentInterval::kQuarterly);
  // A variant may also be given as an object whose one key is its spelling and whose value is
  // null.
  EXPECT_EQ(*read_enum<PaymentInterval>(parse("{\"monthly\": null}")), PaymentInterval::kMonthly);
  // Spellings are case-sensitive. The wording depends on how many there are: three are listed
  // after "one of", while the two of the next enumeration are joined by "or".
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("\"Monthly\""),
            "unknown variant `Monthly`, expected one of `monthly`, `quarterly`, `annually`");
  EXPECT_EQ(message<&read_enum<AccountingFramework>>("\"IFRS16\""),
            "unknown variant `IFRS16`, expected `fullIfrs` or `ifrsSme`");
  EXPECT_EQ(message<&read_enum<AccountingFramework>>("\"\""), "unknown variant ``, expected `fullIfrs` or `ifrsSme`");
  // Nothing is trimmed, so one trailing space makes the spelling unknown.
  EXPECT_EQ(message<&read_enum<AccountingFramework>>("\"fullIfrs \""),
            "unknown variant `fullIfrs `, expected `fullIfrs` or `ifrsSme`");
  // The key is a known variant, but its value has to be null because these variants carry no data.
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("{\"monthly\": 1}"),
            "invalid type: integer `1`, expected unit variant");
  // Two keys are refused even though both are valid spellings with null values; an empty object
  // gets the same sentence.
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("{\"monthly\": null, \"annually\": null}"),
            "invalid value: map, expected map with a single key");
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("{}"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("{\"Weekly\": null}"),
            "unknown variant `Weekly`, expected one of `monthly`, `quarterly`, `annually`");
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("1"), "invalid type: integer `1`, expected string or map");
  EXPECT_EQ(message<&read_enum<PaymentInterval>>("null"), "invalid type: null, expected string or map");
}

TEST(JsonReadEnum, EverySpellingReadsBack) {
  // The argument serves only to pass the enumeration's type.
  auto check = [](auto e) {
    using E = decltype(e);
    for (std::size_t i = 0; i < EnumSpellings<E>::kValues.size(); ++i) {
      // Turns a table index straight into an enumerator, so this relies on enumerators numbered
      // from 0 without gaps, in the same order as their spellings.
      const E value = static_cast<E>(i);
      auto back = read_enum<E>(Json(std::string(spelling(value))));
      // A failed ASSERT leaves only this lambda, so the enumerations after it are still checked.
      ASSERT_TRUE(back.ok()) << spelling(value);
      EXPECT_EQ(*back, value);
    }
  };
  check(AccountingFramework{});
  check(SmeOperatingLeaseExpenseBasis{});
  check(PaymentTiming{});
  check(PaymentInterval{});
  check(RateSource{});
  check(PaymentScheduleKind{});
  check(LeaseModificationType{});
  check(Treatment{});
  check(AuditActionType{});
  check(ReadinessCode{});
  check(ReadinessSeverity{});
  // The loop above runs over the spelling table and would not notice an entry missing at its end.
  // The fixed count catches that for this enumeration and has to change when a code is added.
  EXPECT_EQ(EnumSpellings<ReadinessCode>::kValues.size(), 17u);
}

// A small record exercising every presence rule, with a second spelling.
struct Sample {
  std::string name;                   // required
  std::optional<std::uint32_t> size;  // optional
  // An absent member leaves this initial value in place; an explicit null is refused.
  bool flag = true;                   // defaulted
  std::string label = "none";         // required, alias "lbl"
  std::optional<std::string> note;    // optional, trailing
  // Compares all five members, so each test can check a whole record at once, including members
  // that should have kept their defaults.
  bool operator==(const Sample&) const = default;
};

// The order of the fields matters twice: it sets the positions in the array form and decides which
// missing member is reported first. The 4 is the shortest array accepted, reaching up to label,
// the last required field; only note may be left off the end. The 5 is the number of fields and so
// the longest array. An extra spelling such as "lbl" is for object keys and plays no part in the
// array form.
constexpr RecordSpec<Sample, 5> kSample{"Sample",
                                        4,
                                        {{
                                            field<&Sample::name, &read_text>("name", Presence::kRequired),
                                            field<&Sample::size, &read_u32>("size", Presence::kOptional),
                                            field<&Sample::flag, &read_bool>("flag", Presence::kDefaulted),
                                            field<&Sample::label, &read_text>("label", Presence::kRequired, "lbl"),
                                            field<&Sample::note, &read_text>("note", Presence::kOptional),
                                        }}};

// Binds the table to a function taking just the tree, the shape that the helpers here need for
// their template argument.
Result<Sample> read_sample(const Json& value) { return read_record(value, kSample); }

TEST(JsonReadRecord, ObjectForm) {
  // Keys come out of order, an unknown member with nested content is skipped, a null size reads as
  // unset, and the absent flag stays true.
  auto s = read_sample(parse(R"({"label": "x", "extra": {"deep": [1, {"a": null}]}, "name": "n", "size": null})"));
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(*s, (Sample{"n", std::nullopt, true, "x", std::nullopt}));

  // Uses the second spelling of label and sets every member, with flag given the opposite of its
  // default.
  s = read_sample(parse(R"({"name": "n", "lbl": "short", "size": 4, "flag": false, "note": "t"})"));
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(*s, (Sample{"n", 4u, false, "short", std::string("t")}));
}

TEST(JsonReadRecord, ObjectRefusals) {
  struct Case {
    const char* json;
    const char* expected;
  };
  // Null is accepted only for optional members: it is a type error for the required name and for
  // the defaulted flag. A duplicate is reported under the main spelling, whichever key came
  // second.
  const Case cases[] = {
      // The first missing required member in declaration order, not in key order.
      {R"({})", "missing field `name`"},
      {R"({"size": 1})", "missing field `name`"},
      {R"({"name": "n"})", "missing field `label`"},
      {R"({"name": null, "label": "x"})", "invalid type: null, expected a string"},
      {R"({"name": "n", "label": "x", "flag": null})", "invalid type: null, expected a boolean"},
      {R"({"name": "n", "label": "x", "size": -1})", "invalid value: integer `-1`, expected u32"},
      // One member under both of its spellings is the member given twice.
      {R"({"name": "n", "label": "x", "lbl": "x"})", "duplicate field `label`"},
      {R"("text")", "invalid type: string \"text\", expected struct Sample"},
      {R"(null)", "invalid type: null, expected struct Sample"},
      {R"(7)", "invalid type: integer `7`, expected struct Sample"},
  };
  for (const auto& c : cases) EXPECT_EQ(message<&read_sample>(c.json), c.expected) << c.json;
}

TEST(JsonReadRecord, ArrayForm) {
  // The elements are name, size, flag and label. A null holds the place of the unset size, and the
  // missing fifth element leaves note unset.
  auto s = read_sample(parse(R"(["n", null, false, "x"])"));
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(*s, (Sample{"n", std::nullopt, false, "x", std::nullopt}));
  s = read_sample(parse(R"(["n", 3, true, "x", "note"])"));
  ASSERT_TRUE(s.ok()) << s.error();
  EXPECT_EQ(*s, (Sample{"n", 3u, true, "x", std::string("note")}));

  // Stops before label. Size and flag are not required in an object, but here they need an element
  // to keep later positions right.
  EXPECT_EQ(message<&read_sample>(R"(["n", null, false])"),
            "invalid length 3, expected struct Sample with at least 4 elements");
  EXPECT_EQ(message<&read_sample>(R"(["n", null, false, "x", null, 1])"),
            "invalid length 6, expected struct Sample with at most 5 elements");
  EXPECT_EQ(message<&read_sample>(R"([])"), "invalid length 0, expected struct Sample with at least 4 elements");
  // A defaulted member has no placeholder in an array: null is refused, so a real boolean has to
  // be given.
  EXPECT_EQ(message<&read_sample>(R"(["n", null, null, "x"])"), "invalid type: null, expected a boolean");
}

TEST(JsonReadFromText, DuplicateKeysRefusedWithPosition) {
  auto s = read_from_text<&read_sample>("{\n  \"name\": \"n\",\n  \"label\": \"x\",\n  \"name\": \"n\"\n}");
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(s.error(), "duplicate key \"name\" at line 4, column 8");
  // Whitespace around the value is fine, but any other text after it, as in the next check,
  // refuses the whole input.
  EXPECT_TRUE(read_from_text<&read_sample>(" {\"name\": \"n\", \"label\": \"x\"}\n").ok());
  EXPECT_FALSE(read_from_text<&read_sample>("{\"name\": \"n\", \"label\": \"x\"} x").ok());
}

}  // namespace
}  // namespace leasedesk
