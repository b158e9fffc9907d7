// The request records of the lease commands.

#include "records/requests.h"

#include "records_test_util.h"

#include <gtest/gtest.h>
#include <string>

namespace leasedesk {
namespace {

using records_test::parse;
using records_test::read_fixture;
using records_test::refusal;

// Reads a whole request and writes its input back. The null financial members in the expected text
// show that an empty value there is written as null, whereas a lease modification leaves such
// members out.
TEST(SaveLeaseRequest, FixtureFromTheLeaseForm) {
  auto request = read_save_lease_request(parse(read_fixture("save_lease_request.json")));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->id, std::nullopt);
  EXPECT_EQ(request->active_company_id, "company-1754200000000");
  const LeaseInput& input = request->input;
  // Amounts keep the scale they were read with, as 0.10 and 12500.00 show, while the canonical
  // text below has 0.1 and 12500.0.
  EXPECT_EQ(input.prepayments_at_commencement.to_string(), "0.10");
  EXPECT_EQ(input.initial_direct_costs.to_string(), "1000");
  EXPECT_EQ(input.financial.payment_amount.to_string(), "12500.00");
  // The exemptions are optional, so the test stops here if they are missing instead of reading
  // through an empty optional.
  ASSERT_TRUE(input.ifrs16_exemptions.has_value());
  EXPECT_FALSE(input.ifrs16_exemptions->short_term_exemption);
  // std::get throws when the schedule holds another alternative, so this line checks the kind of
  // escalation as well as its percentage.
  EXPECT_EQ(std::get<FixedAnnualEscalation>(input.financial.payment_schedule).annual_percent, 6.0);
  // Written back canonically: long exemption keys, no basis, no migration, no unknown members.
  EXPECT_EQ(to_compact_json(input),
            R"({"framework":"fullIfrs","contract":{"leaseNumber":"WH-12","provider":"Durban Logistics Park",)"
            R"("startDate":"2026-09-01","contractEndDate":"2031-08-31","assetValue":2400000.0},)"
            R"("financial":{"borrowingRatePercent":10.0,"paymentFrequency":"arrears","paymentInterval":"monthly",)"
            R"("paymentAmount":12500.0,"paymentSchedule":{"kind":"fixedAnnualEscalation","annualPercent":6.0},)"
            R"("rateSource":"incrementalBorrowing","cashPriceOfAsset":null,"balloonPayment":null,)"
            R"("guaranteedResidual":null,"unguaranteedResidual":null,"deferredPeriodMonths":null,)"
            R"("ibrJustification":null},"ifrs16Exemptions":{"shortTermExemption":false,"lowValueExemption":false},)"
            R"("smeTest":null,"modifications":[],"prepaymentsAtCommencement":0.1,"initialDirectCosts":1000.0,)"
            R"("leaseIncentiveReceived":0.0,"restorationCostEstimate":0.0})");
}

// The id is optional, while the company and the input are required. The refusals from the nested
// input reader come through with their own message and no path to the member.
TEST(SaveLeaseRequest, Members) {
  // The fixture is reduced to compact text so that it can be spliced into the hand-written
  // requests below as the value of "input".
  const std::string input = records_test::minified(read_fixture("lease_input_ifrs16.json"));
  auto with_id = read_save_lease_request(parse(R"({"id":"lease-1","activeCompanyId":"c","input":)" + input + "}"));
  ASSERT_TRUE(with_id.ok()) << with_id.error();
  EXPECT_EQ(with_id->id, std::optional<std::string>("lease-1"));
  EXPECT_TRUE(read_save_lease_request(parse(R"({"activeCompanyId":"c","input":)" + input + "}"))->id == std::nullopt);
  // With both required members missing, the company is reported before the input.
  EXPECT_EQ(refusal<&read_save_lease_request>(R"({"id":"x"})"), "missing field `activeCompanyId`");
  EXPECT_EQ(refusal<&read_save_lease_request>(R"({"activeCompanyId":"c"})"), "missing field `input`");
  // A null input is a type error that names the expected record; it is not treated as a missing
  // member.
  EXPECT_EQ(refusal<&read_save_lease_request>(R"({"activeCompanyId":"c","input":null})"),
            "invalid type: null, expected struct LeaseInput");
  EXPECT_EQ(refusal<&read_save_lease_request>(R"({"activeCompanyId":"c","input":{"framework":"fullIfrs"}})"),
            "missing field `contract`");
  // Being optional does not loosen the type: the id may be absent or null, but a number is
  // refused.
  EXPECT_EQ(refusal<&read_save_lease_request>(R"({"id":5,"activeCompanyId":"c","input":)" + input + "}"),
            "invalid type: integer `5`, expected a string");
  // The array order is id, company, input. A null in first place gives no id, and the input must
  // equal the one read from the object form.
  auto array = read_save_lease_request(parse(R"([null,"c",)" + input + "]"));
  ASSERT_TRUE(array.ok()) << array.error();
  EXPECT_EQ(array->input, with_id->input);
  // The array needs exactly three elements, so an absent id still has to hold its place as null.
  EXPECT_EQ(refusal<&read_save_lease_request>(R"([null,"c"])"),
            "invalid length 2, expected struct SaveLeaseRequest with 3 elements");
}

// Both members are required strings, and the record reads from an object or from an array of
// exactly two elements.
TEST(DeleteLeaseRequest, Members) {
  auto request = read_delete_lease_request(parse(read_fixture("delete_lease_request.json")));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(*request, (DeleteLeaseRequest{"lease-1690000000000", "company-1754200000000"}));
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"({})"), "missing field `id`");
  // The name leaseId is not taken for id: the member is passed over and id is reported as missing.
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"({"activeCompanyId":"c","leaseId":"l"})"), "missing field `id`");
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"({"id":"l"})"), "missing field `activeCompanyId`");
  // Null does not stand for a required string, and its message differs from that of a missing
  // member.
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"({"id":null,"activeCompanyId":"c"})"),
            "invalid type: null, expected a string");
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"(["l","c"])"), "(accepted)");
  EXPECT_EQ(refusal<&read_delete_lease_request>(R"(["l"])"),
            "invalid length 1, expected struct DeleteLeaseRequest with 2 elements");
}

// This request names the lease by leaseId, where the delete request uses id. The modification
// inside follows the rules of the payload reader.
TEST(ModifyLeaseRequest, Members) {
  auto request = read_modify_lease_request(parse(read_fixture("modify_lease_request.json")));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->lease_id, "lease-1754212542000");
  const LeaseModificationPayload& p = request->modification;
  EXPECT_EQ(p.modification_type, LeaseModificationType::kStructuralModification);
  EXPECT_EQ(p.new_borrowing_rate_percent, std::optional<double>(12.0));
  // The list is checked before the lines below index into it.
  ASSERT_TRUE(p.remaining_payments.has_value());
  EXPECT_EQ(p.remaining_payments->size(), 3u);
  // The trailing zero of 4750.50 survives the reading.
  EXPECT_EQ((*p.remaining_payments)[1].amount.to_string(), "4750.50");
  // An entry without a payment date keeps an empty optional; no date is filled in.
  EXPECT_EQ((*p.remaining_payments)[2].payment_date, std::nullopt);
  EXPECT_EQ(p.description, "");

  // The modification is complete here, so the refusal can only come from the name of the lease
  // member: id is not accepted in place of leaseId.
  EXPECT_EQ(
      refusal<&read_modify_lease_request>(
          R"({"id":"l","activeCompanyId":"c","modification":{"modificationType":"earlyTermination","effectiveDate":"2025-01-01","newPaymentAmount":0}})"),
      "missing field `leaseId`");
  EXPECT_EQ(refusal<&read_modify_lease_request>(R"({"leaseId":"l"})"), "missing field `activeCompanyId`");
  EXPECT_EQ(refusal<&read_modify_lease_request>(R"({"leaseId":"l","activeCompanyId":"c"})"),
            "missing field `modification`");
  // The payload's own rule applies inside the request: the type has no default, and the nested
  // message arrives unchanged.
  EXPECT_EQ(
      refusal<&read_modify_lease_request>(
          R"({"leaseId":"l","activeCompanyId":"c","modification":{"effectiveDate":"2025-01-01","newPaymentAmount":1}})"),
      "missing field `modificationType`");
  EXPECT_EQ(refusal<&read_modify_lease_request>(R"({"leaseId":"l","activeCompanyId":"c","modification":null})"),
            "invalid type: null, expected struct LeaseModificationPayload");
}

// The file content travels as a JSON array of numbers, one for each byte, and not as encoded text.
TEST(ImportLeasesRequest, ByteString) {
  auto request = read_import_leases_request(parse(read_fixture("import_leases_request.json")));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->xlsx_content.size(), 15u);
  EXPECT_EQ(request->xlsx_content[0], 80);
  // The highest byte value must come back as 255; a signed element type would give -1.
  EXPECT_EQ(request->xlsx_content[14], 255);

  struct Case {
    std::string content;
    std::string expected;
  };
  // The range is 0 to 255, so 256 and -1 fail as values, while 1.5 and 1.0 fail as types because
  // no number with a fraction part is taken. A string is refused as well, but an empty list reads.
  const Case cases[] = {
      {"[80,75,3,4]", "(accepted)"},
      {"[]", "(accepted)"},
      {"[1,256]", "invalid value: integer `256`, expected u8"},
      {"[-1]", "invalid value: integer `-1`, expected u8"},
      {"[1.5]", "invalid type: floating point `1.5`, expected u8"},
      {"[1.0]", "invalid type: floating point `1.0`, expected u8"},
      {"\"UEsDBA==\"", "invalid type: string \"UEsDBA==\", expected a sequence"},
      {"null", "invalid type: null, expected a sequence"},
  };
  for (const auto& c : cases) {
    // The content is pasted unquoted into the request, so each row must itself be valid JSON; the
    // text row carries its own quotes.
    EXPECT_EQ(refusal<&read_import_leases_request>(R"({"activeCompanyId":"c","xlsxContent":)" + c.content + "}"),
              c.expected)
        << c.content;
  }
  EXPECT_EQ(refusal<&read_import_leases_request>(R"({"xlsxContent":[]})"), "missing field `activeCompanyId`");
  EXPECT_EQ(refusal<&read_import_leases_request>(R"({"activeCompanyId":"c"})"), "missing field `xlsxContent`");
  // An empty list counts as present and gives a vector of size zero, unlike the missing member
  // just above.
  auto empty = read_import_leases_request(parse(R"({"activeCompanyId":"c","xlsxContent":[]})"));
  EXPECT_TRUE(empty->xlsx_content.empty());
}

// The reporting date is read as plain text. The words "not a date" are accepted, so code that uses
// the date has to check it, while the number 20270228 is refused for its type.
TEST(GeneratePortfolioReportingRequest, Members) {
  auto request = read_generate_portfolio_reporting_request(parse(read_fixture("generate_reporting_request.json")));
  ASSERT_TRUE(request.ok()) << request.error();
  EXPECT_EQ(request->reporting_date, "2027-02-28");
  EXPECT_EQ(refusal<&read_generate_portfolio_reporting_request>(R"({"companyId":"c","reportingDate":"not a date"})"),
            "(accepted)");
  // With nothing given, the company is reported before the date.
  EXPECT_EQ(refusal<&read_generate_portfolio_reporting_request>(R"({})"), "missing field `companyId`");
  EXPECT_EQ(refusal<&read_generate_portfolio_reporting_request>(R"({"companyId":"c"})"),
            "missing field `reportingDate`");
  EXPECT_EQ(refusal<&read_generate_portfolio_reporting_request>(R"({"companyId":"c","reportingDate":20270228})"),
            "invalid type: integer `20270228`, expected a string");
}

}  // namespace
}  // namespace leasedesk
