// Financial terms, payment schedules and custom payment entries.

#include "records/financial_terms.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

using records_test::expect_round_trips;
using records_test::parse;
using records_test::refusal;

// Checks how the JSON of financial terms, of a payment schedule and of single payment entries is
// read, refused and written back. Most cases join the four required members held here with
// whatever the case adds, parse the text to a tree, hand the tree to a reader and compare fields,
// the exact refusal sentence or the exact output. Output is checked in two forms: the compact one
// keeps the records' own member order, while the value tree orders its keys alphabetically. The
// tests share no state beyond these text helpers and can run in any order.
constexpr const char* kRequired =
    R"("borrowingRatePercent":8.5,"paymentFrequency":"advance","paymentInterval":"quarterly","paymentAmount":2500)";

// The comma is added only when there is something to follow it, so an empty argument gives the
// bare four-member object. Pass members as "key":value text without a leading comma; nothing here
// checks that the result is valid JSON.
std::string terms_with(const std::string& members) {
  return std::string("{") + kRequired + (members.empty() ? "" : "," + members) + "}";
}

// The argument lands verbatim as the member's value, so a case can put null, an array or a plain
// string where an object is usual.
std::string schedule_of(const std::string& schedule_json) { return terms_with("\"paymentSchedule\":" + schedule_json); }

TEST(FinancialTerms, FourRequiredMembersAndDefaults) {
  const FinancialTerms terms = records_test::read_ok<&read_financial_terms>(parse(terms_with("")));
  EXPECT_EQ(terms.borrowing_rate_percent, 8.5);
  EXPECT_EQ(terms.payment_frequency, PaymentTiming::kAdvance);
  EXPECT_EQ(terms.payment_interval, PaymentInterval::kQuarterly);
  EXPECT_EQ(terms.payment_amount.to_string(), "2500");
  // The text has no paymentSchedule at all, so this is the default. A null in its place is refused
  // instead, as the refusal cases show.
  EXPECT_TRUE(std::holds_alternative<LevelSchedule>(terms.payment_schedule));
  EXPECT_EQ(terms.rate_source, std::nullopt);
  // The amount reads as the decimal 2500 but is written as a float, hence 2500.0. Unset optional
  // members of the terms are written as null, unlike an entry's paymentDate, which is left out
  // when unset.
  EXPECT_EQ(to_compact_json(terms),
            R"({"borrowingRatePercent":8.5,"paymentFrequency":"advance","paymentInterval":"quarterly",)"
            R"("paymentAmount":2500.0,"paymentSchedule":{"kind":"level"},"rateSource":null,"cashPriceOfAsset":null,)"
            R"("balloonPayment":null,"guaranteedResidual":null,"unguaranteedResidual":null,)"
            R"("deferredPeriodMonths":null,"ibrJustification":null})");
  expect_round_trips<&read_financial_terms>(terms_with(""));
}

TEST(FinancialTerms, Refusals) {
  struct Case {
    // Owns its text because many rows are built by helpers that return temporaries; a pointer into
    // those would dangle once the table is initialised.
    std::string json;
    std::string expected;
  };
  // When several members are missing, the first in the record's order is named: the second row
  // lacks both paymentFrequency and paymentAmount, and the refusal names paymentFrequency. A key
  // given in both camelCase and snake_case counts as the same field twice. In a schedule's array
  // form the tag is taken off before counting, so ["level",1] has length 1 where 0 is expected,
  // and ["fixedAnnualEscalation",1,2] has length 2 where 1 is expected. The terms themselves
  // accept 4 to 12 elements, so the last two rows sit at 3 and 13.
  const Case cases[] = {
      {R"({"borrowingRatePercent":8.5,"paymentFrequency":"advance","paymentAmount":1})",
       "missing field `paymentInterval`"},
      {R"({"borrowingRatePercent":8.5,"paymentInterval":"monthly"})", "missing field `paymentFrequency`"},
      {R"({})", "missing field `borrowingRatePercent`"},
      {schedule_of("null"), "invalid type: null, expected internally tagged enum PaymentSchedule"},
      {schedule_of(R"({"kind":"Level"})"),
       "unknown variant `Level`, expected one of `level`, `fixedAnnualEscalation`, `knownIndexSchedule`, `custom`"},
      {schedule_of(R"({"kind":"Custom","entries":[]})"),
       "unknown variant `Custom`, expected one of `level`, `fixedAnnualEscalation`, `knownIndexSchedule`, `custom`"},
      {schedule_of(R"({"annualPercent":3})"), "missing field `kind`"},
      {schedule_of(R"({"kind":5})"), "invalid type: integer `5`, expected variant identifier"},
      {schedule_of(R"({"kind":{"level":null}})"), "invalid type: map, expected variant identifier"},
      {schedule_of(R"({"kind":"fixedAnnualEscalation"})"), "missing field `annualPercent`"},
      {schedule_of(R"({"kind":"fixedAnnualEscalation","annualPercent":3,"annual_percent":3})"),
       "duplicate field `annualPercent`"},
      {schedule_of(R"({"kind":"fixedAnnualEscalation","annualPercent":"3"})"),
       "invalid type: string \"3\", expected f64"},
      {schedule_of(R"({"kind":"knownIndexSchedule","annualIncreasePercents":[5.0,null]})"),
       "invalid type: null, expected f64"},
      {schedule_of(R"({"kind":"knownIndexSchedule","annualIncreasePercents":[1],"annual_increase_percents":[1]})"),
       "duplicate field `annualIncreasePercents`"},
      {schedule_of(R"({"kind":"custom"})"), "missing field `entries`"},
      {schedule_of(R"({"kind":"custom","entries":{}})"), "invalid type: map, expected a sequence"},
      {schedule_of(R"({"kind":"custom","entries":[{"amount":1}]})"), "missing field `period`"},
      {schedule_of(R"({"kind":"custom","entries":[{"period":1,"amount":1,"paymentDate":20240101}]})"),
       "invalid type: integer `20240101`, expected a string"},
      {schedule_of("[]"), "missing field `kind`"},
      {schedule_of(R"(["level",1])"), "invalid length 1, expected struct Level with 0 elements"},
      {schedule_of(R"(["fixedAnnualEscalation"])"),
       "invalid length 0, expected struct FixedAnnualEscalation with 1 element"},
      {schedule_of(R"(["fixedAnnualEscalation",1,2])"),
       "invalid length 2, expected struct FixedAnnualEscalation with 1 element"},
      {schedule_of("\"level\""), "invalid type: string \"level\", expected internally tagged enum PaymentSchedule"},
      {terms_with(R"("rateSource":"incremental")"),
       "unknown variant `incremental`, expected one of `implicitCalculated`, `implicitContract`, "
       "`incrementalBorrowing`"},
      {terms_with(R"("rateSource":"IncrementalBorrowing")"),
       "unknown variant `IncrementalBorrowing`, expected one of `implicitCalculated`, `implicitContract`, "
       "`incrementalBorrowing`"},
      {terms_with(R"("deferredPeriodMonths":3.0)"), "invalid type: floating point `3.0`, expected u32"},
      {terms_with(R"("ibrJustification":12)"), "invalid type: integer `12`, expected a string"},
      {R"({"borrowingRatePercent":8.5,"paymentFrequency":"Advance","paymentInterval":"monthly","paymentAmount":1})",
       "unknown variant `Advance`, expected `advance` or `arrears`"},
      {R"([8.5,"advance","monthly"])", "invalid length 3, expected struct FinancialTerms with at least 4 elements"},
      {R"([8.5,"advance","monthly",1,null,null,null,null,null,null,null,null,null])",
       "invalid length 13, expected struct FinancialTerms with at most 12 elements"},
  };
  // The input is appended to a failure so that the row can be found; EXPECT lets the remaining
  // rows run after one fails.
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_financial_terms>(c.json), c.expected) << c.json;
}

TEST(FinancialTerms, ScheduleReadingRules) {
  // An absent schedule is level; members of no variant are dropped.
  auto level = read_financial_terms(parse(schedule_of(R"({"kind":"level","annualPercent":4})")));
  // Stops here on a refusal, since the lines below dereference the result.
  ASSERT_TRUE(level.ok()) << level.error();
  EXPECT_TRUE(std::holds_alternative<LevelSchedule>(level->payment_schedule));
  // The closing brace straight after "level" shows that the stray annualPercent was not carried
  // into the output.
  EXPECT_NE(to_compact_json(*level).find(R"("paymentSchedule":{"kind":"level"})"), std::string::npos);

  // Member order does not matter; the snake_case key reads, the camelCase one is written.
  auto first = read_payment_schedule(parse(R"({"annualPercent":4.5,"kind":"fixedAnnualEscalation"})"));
  auto second = read_payment_schedule(parse(R"({"kind":"fixedAnnualEscalation","annual_percent":4.5})"));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_EQ(*first, *second);
  EXPECT_EQ(to_compact_json(*second), R"({"kind":"fixedAnnualEscalation","annualPercent":4.5})");
  // The same value as above, but going through the tree puts annualPercent before kind, whereas
  // the compact form leads with the tag.
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(*second)),
            "{\n  \"annualPercent\": 4.5,\n  \"kind\": \"fixedAnnualEscalation\"\n}");

  auto index = read_payment_schedule(parse(R"({"kind":"knownIndexSchedule","annual_increase_percents":[5,6.5,0]})"));
  ASSERT_TRUE(index.ok()) << index.error();
  // Whole numbers in the list are held as floats, so 5 and 0 come back as 5.0 and 0.0.
  EXPECT_EQ(to_compact_json(*index), R"({"kind":"knownIndexSchedule","annualIncreasePercents":[5.0,6.5,0.0]})");

  // The array form, which nothing writes.
  auto custom =
      read_payment_schedule(parse(R"(["custom",[[1,100],{"period":2,"amount":"200.50"},[3,1,"2025-01-01"]]])"));
  ASSERT_TRUE(custom.ok()) << custom.error();
  // The three entries use different forms: an array of period and amount, an object with the
  // amount as text, and an array with a date as its third element. All are written as objects.
  // "200.50" becomes 200.5 because amounts go out as floats, and the first two have no paymentDate
  // member.
  EXPECT_EQ(to_compact_json(*custom),
            R"({"kind":"custom","entries":[{"period":1,"amount":100.0},{"period":2,"amount":200.5},)"
            R"({"period":3,"amount":1.0,"paymentDate":"2025-01-01"}]})");
  // The tag alone is a complete array here, as a level schedule has no members to follow it.
  EXPECT_TRUE(std::holds_alternative<LevelSchedule>(*read_payment_schedule(parse(R"(["level"])"))));
  EXPECT_EQ(std::get<FixedAnnualEscalation>(*read_payment_schedule(parse(R"(["fixedAnnualEscalation",2])"))),
            FixedAnnualEscalation{2.0});

  // Form only: empty lists, negative amounts and period 0 read.
  EXPECT_TRUE(read_payment_schedule(parse(R"({"kind":"custom","entries":[]})")).ok());
  EXPECT_TRUE(read_payment_schedule(parse(R"({"kind":"knownIndexSchedule","annualIncreasePercents":[]})")).ok());
  // The date is plain text to this reader, so "x" passes along with the zero period and the
  // negative amount.
  EXPECT_TRUE(
      read_payment_schedule(parse(R"({"kind":"custom","entries":[{"period":0,"amount":-5,"paymentDate":"x"}]})")).ok());
}

TEST(FinancialTerms, CustomEntries) {
  // The first entry has an explicit null date and an unknown member; the second gives its members
  // in the other order and its amount as text.
  auto entries = read_custom_payment_entries(
      parse(R"([{"period":2,"amount":10,"paymentDate":null,"note":"x"},{"amount":"5.50","period":1}])"));
  ASSERT_TRUE(entries.ok()) << entries.error();
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].period, 2u);  // kept in the given order
  EXPECT_EQ((*entries)[0].payment_date, std::nullopt);
  // An amount given as text keeps its trailing zero: "5.50" has two decimal places, not one.
  EXPECT_EQ((*entries)[1].amount.scale(), 2u);
  // A null date reads as unset and is then omitted, and the unknown note is gone, so the written
  // entry is shorter than the one read.
  EXPECT_EQ(to_compact_json((*entries)[0]), R"({"period":2,"amount":10.0})");
  EXPECT_EQ(tolvar::write_json_pretty(to_json_value(CustomPaymentEntry{4, (*entries)[1].amount, "2024-05-01"})),
            "{\n  \"amount\": 5.5,\n  \"paymentDate\": \"2024-05-01\",\n  \"period\": 4\n}");
  // Period and amount must be present and the date may be left off, which gives the array form its
  // limits of 2 and 3 elements.
  EXPECT_EQ(refusal<&read_custom_payment_entry>("[1]"),
            "invalid length 1, expected struct CustomPaymentEntry with at least 2 elements");
  EXPECT_EQ(refusal<&read_custom_payment_entry>(R"([1,2,"d",4])"),
            "invalid length 4, expected struct CustomPaymentEntry with at most 3 elements");
  // 4294967296 is 2^32, one more than a u32 can hold. The next check takes the largest value that
  // fits, for which the helper returns "(accepted)".
  EXPECT_EQ(refusal<&read_custom_payment_entry>(R"({"period":4294967296,"amount":1})"),
            "invalid value: integer `4294967296`, expected u32");
  EXPECT_EQ(refusal<&read_custom_payment_entry>(R"({"period":4294967295,"amount":1})"), "(accepted)");
}

TEST(FinancialTerms, OptionalMembers) {
  // Mixes the ways an optional member can appear: set as text, set as a number, null, and absent,
  // as unguaranteedResidual is.
  const std::string text =
      terms_with(R"("rateSource":"incrementalBorrowing","cashPriceOfAsset":"125000.00","balloonPayment":null,)"
                 R"("guaranteedResidual":0,"deferredPeriodMonths":3,"ibrJustification":"Prime less 1%")");
  const FinancialTerms terms = records_test::read_ok<&read_financial_terms>(parse(text));
  EXPECT_EQ(terms.rate_source, std::optional<RateSource>(RateSource::kIncrementalBorrowing));
  // The decimal keeps both zeros of its text; they are lost only on writing, where the same amount
  // is 125000.0 below.
  EXPECT_EQ(terms.cash_price_of_asset->to_string(), "125000.00");
  EXPECT_EQ(terms.balloon_payment, std::nullopt);
  EXPECT_EQ(terms.deferred_period_months, std::optional<std::uint32_t>(3));
  // A residual of 0 is a value and is written as 0.0, distinct from the null of an unset one.
  EXPECT_EQ(to_compact_json(terms),
            R"({"borrowingRatePercent":8.5,"paymentFrequency":"advance","paymentInterval":"quarterly",)"
            R"("paymentAmount":2500.0,"paymentSchedule":{"kind":"level"},"rateSource":"incrementalBorrowing",)"
            R"("cashPriceOfAsset":125000.0,"balloonPayment":null,"guaranteedResidual":0.0,)"
            R"("unguaranteedResidual":null,"deferredPeriodMonths":3,"ibrJustification":"Prime less 1%"})");
  const Json tree = to_json_value(terms);
  std::vector<std::string> keys;
  for (auto it = tree.begin(); it != tree.end(); ++it) keys.push_back(it.key());
  // Walking the tree gives the twelve keys in alphabetical order, including the unset ones, which
  // are present with a null value.
  EXPECT_EQ(keys, (std::vector<std::string>{"balloonPayment", "borrowingRatePercent", "cashPriceOfAsset",
                                            "deferredPeriodMonths", "guaranteedResidual", "ibrJustification",
                                            "paymentAmount", "paymentFrequency", "paymentInterval", "paymentSchedule",
                                            "rateSource", "unguaranteedResidual"}));
  expect_round_trips<&read_financial_terms>(text);
  // Non-finite floats are written as null (only a tree built in code can hold them).
  FinancialTerms odd = terms;
  // JSON has no spelling for infinity, so it cannot come from parsed text and has to be set on a
  // copy of the record.
  odd.borrowing_rate_percent = std::numeric_limits<double>::infinity();
  // Searching backwards from position 0 can match only at the start, so this tests that the output
  // begins with the null rate.
  EXPECT_EQ(to_compact_json(odd).rfind(R"({"borrowingRatePercent":null,)", 0), 0u);
  // The tree form has to turn the value into null itself, not leave an infinite float for a later
  // writer.
  EXPECT_TRUE(to_json_value(odd)["borrowingRatePercent"].is_null());
}

}  // namespace
}  // namespace leasedesk
