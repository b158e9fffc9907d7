// Stored lease modifications and the modification payload.

#include "records/modification.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

using records_test::expect_round_trips;
using records_test::parse;
using records_test::refusal;

// Only effectiveFromPeriod and newPaymentAmount are given, so the rest shows the reader's
// defaults: the type falls back to floatingRateChange, the description to an empty string, and the
// other members stay empty optionals.
TEST(LeaseModification, OnlyTheTwoRequiredMembers) {
  const std::string text = R"({"effectiveFromPeriod":3,"newPaymentAmount":"1500.00"})";
  const LeaseModification m = records_test::read_ok<&read_lease_modification>(parse(text));
  EXPECT_EQ(m.modification_type, LeaseModificationType::kFloatingRateChange);
  EXPECT_EQ(m.effective_date, std::nullopt);
  EXPECT_EQ(m.effective_from_period, 3u);
  // An amount given as a string keeps its two decimal places in the record, although the writer
  // below drops them.
  EXPECT_EQ(m.new_payment_amount.to_string(), "1500.00");
  EXPECT_EQ(m.new_borrowing_rate_percent, std::nullopt);
  EXPECT_EQ(m.remaining_payments, std::nullopt);
  EXPECT_EQ(m.description, "");
  // Empty optionals are left out of the compact text, while the type and the description are
  // written even when they came from defaults. The amount goes out as a JSON number, so the stored
  // "1500.00" becomes 1500.0.
  EXPECT_EQ(
      to_compact_json(m),
      R"({"modificationType":"floatingRateChange","effectiveFromPeriod":3,"newPaymentAmount":1500.0,"description":""})");
  // The first record holds 1500.00 and the one read back comes from 1500.0, so the record
  // comparison in this helper has to treat amounts of equal value as equal whatever their scale.
  expect_round_trips<&read_lease_modification>(text);
}

// The input lists all eleven members in exactly the reverse of the order the compact writer uses,
// so the expected text can only come from the writer's own order and not from the order of the
// input.
TEST(LeaseModification, EveryMemberInBothForms) {
  const std::string text =
      R"({"description":"Extension","remainingPayments":[{"period":9,"amount":100},{"period":10,"amount":110.5,"paymentDate":"2026-01-31"}],)"
      R"("settlementAmount":-250.75,"scopeIncreasePercent":12.5,"scopeDecreasePercent":0,"newContractEndDate":"2030-06-30",)"
      R"("newBorrowingRatePercent":9.25,"newPaymentAmount":100,"effectiveFromPeriod":9,"effectiveDate":"2025-09-01",)"
      R"("modificationType":"structuralModification"})";
  const LeaseModification m = records_test::read_ok<&read_lease_modification>(parse(text));
  // Amounts and percentages gain a fraction when whole, as 100 becomes 100.0, while periods stay
  // integers. A scope decrease of 0 is a present value and is written as 0.0. The first remaining
  // payment has no date, so its paymentDate key is omitted instead of being written as null.
  EXPECT_EQ(
      to_compact_json(m),
      R"({"modificationType":"structuralModification","effectiveDate":"2025-09-01","effectiveFromPeriod":9,)"
      R"("newPaymentAmount":100.0,"newBorrowingRatePercent":9.25,"newContractEndDate":"2030-06-30",)"
      R"("scopeDecreasePercent":0.0,"scopeIncreasePercent":12.5,"settlementAmount":-250.75,)"
      R"("remainingPayments":[{"period":9,"amount":100.0},{"period":10,"amount":110.5,"paymentDate":"2026-01-31"}],)"
      R"("description":"Extension"})");
  // The value tree iterates its keys alphabetically, unlike the compact writer, so the pretty form
  // has a different member order. Code that compares stored text must not mix the two forms.
  const Json tree = to_json_value(m);
  std::vector<std::string> keys;
  for (auto it = tree.begin(); it != tree.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"description", "effectiveDate", "effectiveFromPeriod", "modificationType",
                                            "newBorrowingRatePercent", "newContractEndDate", "newPaymentAmount",
                                            "remainingPayments", "scopeDecreasePercent", "scopeIncreasePercent",
                                            "settlementAmount"}));
  expect_round_trips<&read_lease_modification>(text);
}

// Null counts as absent for the optional members, but not for the description or the type: those
// have a default when missing and are still refused when null.
TEST(LeaseModification, NullsAndRefusals) {
  // Period 0 is accepted, so the reader sets no lower bound above zero.
  auto nulls = read_lease_modification(parse(
      R"({"effectiveFromPeriod":0,"effectiveDate":"2025-01-01","newPaymentAmount":1,"newBorrowingRatePercent":null,)"
      R"("remainingPayments":null,"settlementAmount":null})"));
  ASSERT_TRUE(nulls.ok()) << nulls.error();
  EXPECT_EQ(nulls->effective_from_period, 0u);
  // Members given as null leave no trace in the output; they are not written back as null.
  EXPECT_EQ(to_compact_json(*nulls),
            R"({"modificationType":"floatingRateChange","effectiveDate":"2025-01-01","effectiveFromPeriod":0,)"
            R"("newPaymentAmount":1.0,"description":""})");

  struct Case {
    std::string json;
    std::string expected;
  };
  // The messages fix which problem is reported: an empty object names effectiveFromPeriod, not
  // newPaymentAmount. Variant names are case-sensitive, and 1.0 is refused for a whole number
  // although its value is 1. The three-element array falls short because newPaymentAmount, the
  // last required member, sits in fourth place.
  const Case cases[] = {
      {R"({"effectiveDate":"2025-01-01","newPaymentAmount":1})", "missing field `effectiveFromPeriod`"},
      {R"({})", "missing field `effectiveFromPeriod`"},
      {R"({"effectiveFromPeriod":1})", "missing field `newPaymentAmount`"},
      {R"({"effectiveFromPeriod":1,"newPaymentAmount":1,"description":null})", "invalid type: null, expected a string"},
      {R"({"effectiveFromPeriod":1,"newPaymentAmount":1,"modificationType":null})",
       "invalid type: null, expected string or map"},
      {R"({"effectiveFromPeriod":1,"newPaymentAmount":1,"modificationType":"FloatingRateChange"})",
       "unknown variant `FloatingRateChange`, expected one of `floatingRateChange`, `cpiIndexEscalation`, "
       "`structuralModification`, `partialTermination`, `scopeIncrease`, `earlyTermination`"},
      {R"({"effectiveFromPeriod":1.0,"newPaymentAmount":1})", "invalid type: floating point `1.0`, expected u32"},
      {R"({"effectiveFromPeriod":-3,"newPaymentAmount":1})", "invalid value: integer `-3`, expected u32"},
      {R"({"effectiveFromPeriod":1,"newPaymentAmount":1,"remainingPayments":[{"period":1}]})",
       "missing field `amount`"},
      {R"({"effectiveFromPeriod":1,"newPaymentAmount":1,"scopeDecreasePercent":"5"})",
       "invalid type: string \"5\", expected f64"},
      {R"(["earlyTermination","2025-01-01",4])",
       "invalid length 3, expected struct LeaseModification with at least 4 elements"},
  };
  // The JSON text is streamed so that a failure shows which row of the table broke.
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_lease_modification>(c.json), c.expected) << c.json;
  // A null payment has to be refused, but the wording is left open: the check only rules out the
  // marker that refusal returns when a record reads.
  EXPECT_NE(refusal<&read_lease_modification>(R"({"effectiveFromPeriod":1,"newPaymentAmount":null})"), "(accepted)");
}

// In array form the position decides the member, in the order of the compact writer. Elements
// after the fourth may be left off, and an enumeration may also come as a map with one key and a
// null value.
TEST(LeaseModification, ArrayFormAndOneKeyKind) {
  // The ninth element is the settlement amount, so -10 lands there. The last two, remaining
  // payments and description, are missing and take their defaults.
  auto m = read_lease_modification(parse(R"([{"earlyTermination":null},null,4,0,null,null,null,null,-10])"));
  ASSERT_TRUE(m.ok()) << m.error();
  EXPECT_EQ(m->modification_type, LeaseModificationType::kEarlyTermination);
  EXPECT_EQ(m->settlement_amount->to_string(), "-10");
  EXPECT_EQ(m->description, "");
  // This array fills all eleven places, with an empty list in the tenth.
  auto full =
      read_lease_modification(parse(R"(["cpiIndexEscalation","2025-01-01",4,1,null,null,null,null,null,[],"d"])"));
  ASSERT_TRUE(full.ok()) << full.error();
  // An empty list differs from an absent one: the optional holds a vector without entries, and the
  // writer below gives [] instead of dropping the key.
  EXPECT_EQ(full->remaining_payments,
            std::optional<std::vector<CustomPaymentEntry>>(std::vector<CustomPaymentEntry>{}));
  EXPECT_EQ(to_compact_json(*full),
            R"({"modificationType":"cpiIndexEscalation","effectiveDate":"2025-01-01","effectiveFromPeriod":4,)"
            R"("newPaymentAmount":1.0,"remainingPayments":[],"description":"d"})");
  // One element past the eleventh is refused, not ignored.
  EXPECT_EQ(refusal<&read_lease_modification>(R"(["cpiIndexEscalation",null,4,1,null,null,null,null,null,null,"d",1])"),
            "invalid length 12, expected struct LeaseModification with at most 11 elements");
}

// Unlike a stored modification, the payload has no default type: type, date and payment are all
// required. The extra effectiveFromPeriod of 99 does not stop the read.
TEST(ModificationPayload, RequiredMembersAndDefaults) {
  auto p = read_modification_payload(
      parse(R"({"modificationType":"scopeIncrease","effectiveDate":"2025-04-01","newPaymentAmount":45000,)"
            R"("scopeIncreasePercent":25,"newBorrowingRatePercent":13.5,"effectiveFromPeriod":99})"));
  ASSERT_TRUE(p.ok()) << p.error();
  EXPECT_EQ(p->modification_type, LeaseModificationType::kScopeIncrease);
  EXPECT_EQ(p->effective_date, "2025-04-01");
  EXPECT_EQ(p->scope_increase_percent, std::optional<double>(25.0));
  EXPECT_EQ(p->description, "");

  struct Case {
    std::string json;
    std::string expected;
  };
  // When both type and date are missing, the type is named first. In the row with the date "x" the
  // refusal concerns the null description; the date text draws no complaint.
  const Case cases[] = {
      {R"({"effectiveDate":"2025-04-01","newPaymentAmount":1})", "missing field `modificationType`"},
      {R"({"modificationType":"earlyTermination","newPaymentAmount":1})", "missing field `effectiveDate`"},
      {R"({"newPaymentAmount":1})", "missing field `modificationType`"},
      {R"({"modificationType":"earlyTermination","effectiveDate":"2025-04-01"})", "missing field `newPaymentAmount`"},
      {R"({"modificationType":"earlyTermination","effectiveDate":null,"newPaymentAmount":1})",
       "invalid type: null, expected a string"},
      {R"({"modificationType":"earlyTermination","effectiveDate":"x","newPaymentAmount":1,"description":null})",
       "invalid type: null, expected a string"},
      {R"(["earlyTermination","2025-04-01"])",
       "invalid length 2, expected struct LeaseModificationPayload with at least 3 elements"},
  };
  for (const auto& c : cases) EXPECT_EQ(refusal<&read_modification_payload>(c.json), c.expected) << c.json;

  // Settlement is the eighth element here, one place earlier than in a stored modification,
  // because the payload's array has no element for the period.
  auto array = read_modification_payload(parse(R"(["earlyTermination","2025-10-01",0,null,null,null,null,-1250.4])"));
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->settlement_amount->to_string(), "-1250.4");
}

TEST(ModificationPayload, RemainingPaymentsKeptAsGiven) {
  // The reader keeps the order; sorting and renumbering belong to completing the payload.
  auto p = read_modification_payload(
      parse(R"({"modificationType":"structuralModification","effectiveDate":"2027-02-01","newPaymentAmount":1,)"
            R"("remainingPayments":[{"period":7,"amount":3},{"period":5,"amount":1},{"period":6,"amount":2}]})"));
  ASSERT_TRUE(p.ok()) << p.error();
  ASSERT_TRUE(p->remaining_payments.has_value());
  // The periods are given as 7, 5, 6, so both a sorted and a renumbered list would fail the
  // comparison.
  std::vector<std::uint32_t> periods;
  for (const auto& e : *p->remaining_payments) periods.push_back(e.period);
  EXPECT_EQ(periods, (std::vector<std::uint32_t>{7, 5, 6}));
}

}  // namespace
}  // namespace leasedesk
