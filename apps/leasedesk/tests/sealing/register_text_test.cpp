// The register file printed lease by lease holds exactly the bytes of the whole
// register's value tree printed at once, whatever the register holds.
#include "records/register_text.h"
#include "sealing_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leasedesk {
namespace {

using sealing_test::kCompany;
using sealing_test::stored_record;
using sealing_test::seal_ok;

LeaseRecord sealed(const std::string& id, LeaseInput input) {
  return stored_record(id, kCompany, seal_ok(id, input, kCompany));
}

TEST(RegisterText, SameBytesAsTheWholeTreePrinted) {
  LeaseInput quarterly = in_advance(with_term_months(standard_lease(), 60));
  quarterly.financial.payment_interval = PaymentInterval::kQuarterly;
  LeaseInput awkward = with_term_months(standard_lease(), 24);
  // Texts that look like the file's own structure: line breaks, the leases' key.
  awkward.contract.provider = "Line one\nline two\n  \"leases\": []";
  awkward.contract.lease_number = "L-\"3\"\t{]";

  LeaseRecord unsealed{"lease-4", std::string(kCompany.company_id), standard_lease(), std::nullopt, std::nullopt,
                       std::nullopt, std::string()};

  struct Case {
    const char* name;
    LeasePortfolio portfolio;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", LeasePortfolio{}});
  cases.push_back({"named, empty", LeasePortfolio{7, "Branches\n\"leases\": []", {}}});
  cases.push_back({"one lease", LeasePortfolio{1, "Lease Register", {sealed("lease-1", standard_lease())}}});
  cases.push_back({"several kinds",
                   LeasePortfolio{1, "Lease Register",
                                  {sealed("lease-1", standard_lease()), sealed("lease-2", quarterly),
                                   sealed("lease-3", awkward), unsealed}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(register_file_text(c.portfolio), register_to_pretty_json(c.portfolio));
  }
}

}  // namespace
}  // namespace leasedesk
