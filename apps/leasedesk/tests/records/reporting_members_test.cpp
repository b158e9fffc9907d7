// The reporting snapshot members: amounts as exact decimal text.

#include "../engine/test_support.h"
#include "records/reporting_members.h"

#include "native/json_reader.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

// An empty code is written as an explicit null, not left out. Both calls go into one object, so
// the key appears twice: the writer adds a member on each call and does not look for an earlier
// one.
TEST(ReportingMembers, ReadinessCode) {
  std::string out;
  CompactObject object(out);
  object["leaseId"].put(std::string("lease-1"));
  write_readiness_code(object, std::nullopt);
  write_readiness_code(object, ReadinessCode::kUnsupportedFingerprintSchema);
  object.close();
  EXPECT_EQ(out, R"({"leaseId":"lease-1","readinessCode":null,"readinessCode":"unsupportedFingerprintSchema"})");
  std::string first;
  // With no member before it, the code must follow the opening brace without a comma.
  CompactObject alone(first);
  write_readiness_code(alone, ReadinessCode::kLiveUnsavedPreview);
  alone.close();
  EXPECT_EQ(first, R"({"readinessCode":"liveUnsavedPreview"})");
}

// Amounts are written as quoted text, not numbers, so "1000.00" keeps its two places. The figures
// describe interest paid in full: 1000 plus 100 interest less 100 payments closes at 1000, with no
// principal repaid.
TEST(ReportingMembers, LiabilityMovementOfInterestAndPayment) {
  // The values are matched to the fields by position, so reordering the struct's fields would
  // silently change what this test writes.
  const LiabilityMovement movement{D("1000.00"), D("0.00"), D("100.00"), D("0.00"),
                                   D("100.00"),  D("0.00"), D("0.00"),   D("1000.00")};
  std::string out;
  CompactObject object(out);
  write_liability_movement(object, movement);
  object.close();
  EXPECT_EQ(out, R"({"liabilityMovement":{"opening":"1000.00","additions":"0.00","interest":"100.00",)"
                 R"("remeasurements":"0.00","payments":"100.00","principal":"0.00","derecognition":"0.00",)"
                 R"("closing":"1000.00"}})");
  EXPECT_TRUE(tolvar::parse_json_strict(out).ok());
}

// Each amount has a different scale and none is padded or rounded: "0" and "0.00" stay distinct,
// and 12.34567 keeps five places.
TEST(ReportingMembers, NetAssetMovementKeepsEveryPlace) {
  const NetLeaseAssetMovement movement{D("1234.5"), D("0"), D("-0.01"), D("12.34567"), D("0.00"), D("1222.14567")};
  std::string out;
  CompactObject object(out);
  object["companyId"].put(std::string("c"));
  write_net_asset_movement(object, movement);
  object.close();
  EXPECT_EQ(out,
            R"({"companyId":"c","netLeaseAssetMovement":{"opening":"1234.5","additions":"0","adjustments":"-0.01",)"
            R"("depreciation":"12.34567","derecognition":"0.00","closing":"1222.14567"}})");
}

TEST(ReportingMembers, Controls) {
  // Five differences come first, then the two flags, again by position.
  ReportingControls holds{D("0.00"), D("0.00"), D("0.00"), D("0.00"), D("0.00"), false, false};
  std::string out;
  CompactObject object(out);
  write_reporting_controls(object, holds);
  object.close();
  EXPECT_EQ(out, R"({"controls":{"selectedEqualsIncludedPlusExcludedDifference":"0.00",)"
                 R"("liabilityDetailEqualsTotalDifference":"0.00","netAssetDetailEqualsTotalDifference":"0.00",)"
                 R"("currentNonCurrentDifference":"0.00","maturityDetailEqualsTotalDifference":"0.00",)"
                 R"("anyIncludedLeaseBlocking":false,"blocking":false}})");

  // Only three fields change, so the searches below look for just those and not the whole text.
  ReportingControls broken = holds;
  broken.current_non_current_difference = D("-0.01");
  broken.any_included_lease_blocking = true;
  broken.blocking = true;
  // The string still holds the first object, which must go before the second is written.
  out.clear();
  CompactObject again(out);
  write_reporting_controls(again, broken);
  again.close();
  EXPECT_NE(out.find(R"("currentNonCurrentDifference":"-0.01")"), std::string::npos);
  // The two closing braces in the pattern also show that the flags are the last members.
  EXPECT_NE(out.find(R"("anyIncludedLeaseBlocking":true,"blocking":true}})"), std::string::npos);
}

}  // namespace
}  // namespace leasedesk
