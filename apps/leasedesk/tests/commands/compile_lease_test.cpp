// compile_lease through its handler: the active company's framework wins, the
// implicit rate is annualised over the payment interval, and nothing is written.
#include "commands/compile_lease.h"
#include "companies/company_state.h"
#include "core/rates.h"
#include "engine/commencement_rate.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <cmath>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// Sends compile_lease requests through the fixture and checks the JSON reply, the company's choice
// of framework and the files in the data folder. A successful calculation is read from ok() and a
// refusal from error_of(). The rate test also runs the engine's own solver on the same input, so
// the expected figure is derived and not typed in. The framework test depends on its order: it
// compiles first under the initial company, then creates another, which becomes the active one.
class CompileLease : public ProgramFixture {};

TEST_F(CompileLease, CalculatesWithTheActiveCompanysFrameworkAndWritesNothing) {
  OrderedJson input = lease_input_json();
  // The input asks for ifrsSme, yet the label expected below is IFRS 16, so the framework in the
  // input has no say.
  input["framework"] = "ifrsSme";
  const OrderedJson reply = ok("compile_lease", {{"input", input}});
  // OrderedJson iterates in insertion order, so comparing the key list fixes both the order of the
  // two keys and the absence of others. An unsolved rate is still sent, as null.
  std::vector<std::string> keys;
  for (auto it = reply.begin(); it != reply.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "solvedImplicitRate"}));
  EXPECT_EQ(reply["result"]["classification"]["frameworkLabel"], "IFRS 16");
  EXPECT_TRUE(reply["solvedImplicitRate"].is_null());
  EXPECT_EQ(reply["result"]["amortization"].size(), 36u);

  ok("create_company", {{"name", "Small Co"}, {"framework", "ifrsSme"}, {"financialYearEndMonth", 2}});
  OrderedJson sme_input = lease_input_json();
  sme_input["smeTest"] = {{"transfersOwnership", false}, {"bargainPurchaseOption", false},
                          {"leaseTermPercentOfLife", 50}, {"pvPercentOfFairValue", 60}};
  const OrderedJson sme = ok("compile_lease", {{"input", sme_input}});
  EXPECT_EQ(sme["result"]["classification"]["frameworkLabel"], "IFRS for SMEs (Section 20)");

  EXPECT_FALSE(fs::exists(register_path(dir.path())));
  EXPECT_EQ(read_workspace_state_text(read_file(workspace_path(dir.path()))).value().audit_log.size(), 1u)
      << "only the company's event; compiling records nothing";
}

TEST_F(CompileLease, TheImplicitRateIsAnnualisedOverThePaymentInterval) {
  for (const char* interval : {"monthly", "quarterly", "annually"}) {
    SCOPED_TRACE(interval);
    OrderedJson input = lease_input_json();
    input["financial"]["rateSource"] = "implicitCalculated";
    input["financial"]["paymentInterval"] = interval;
    input["financial"]["cashPriceOfAsset"] = 380000;
    // Each amount comes to 180000 a year (12 x 15000, 4 x 45000, 1 x 180000), so the cases differ
    // in payment timing and not in yearly cash.
    input["financial"]["paymentAmount"] = std::string(interval) == "monthly" ? 15000 : std::string(interval) == "quarterly" ? 45000 : 180000;
    const OrderedJson reply = ok("compile_lease", {{"input", input}});
    ASSERT_TRUE(reply["solvedImplicitRate"].is_number()) << reply["solvedImplicitRate"].dump();

    auto lease = read_lease_input(tolvar::Json::parse(input.dump())).value();
    const Decimal periodic = solve_implicit_rate(lease).value().value();
    const double per_year = std::string(interval) == "monthly" ? 12 : std::string(interval) == "quarterly" ? 4 : 1;
    // Compounding, not multiplication: a monthly rate of 0.01 gives 1.01^12 - 1, about 12.68
    // percent, where 12 x 0.01 would give 12.
    const double expected = (std::pow(1.0 + periodic.to_f64(), per_year) - 1.0) * 100.0;
    const double solved = reply["solvedImplicitRate"].get<double>();
    EXPECT_NEAR(solved, expected, 1e-6);
    EXPECT_EQ(solved, std::round(solved * 1e6) / 1e6) << "six decimal places";
  }
}

TEST_F(CompileLease, NormaliserAndEngineSentencesAreTheCommandsErrors) {
  struct Case {
    std::string path;
    OrderedJson value;
    std::string error;
  };
  for (const Case& c : {
           Case{"/financial/paymentAmount", -1, "Payment amount cannot be negative."},
           Case{"/financial/paymentAmount", 0, "Payment amount must be greater than zero."},
           Case{"/contract/startDate", "31/01/2025", "Invalid date '31/01/2025'. Use YYYY-MM-DD."},
           Case{"/financial/rateSource", "implicitCalculated",
                "Persona A (implicit rate, calculated) requires a cash price of the underlying asset."},
       }) {
    // A JSON Patch replace needs a path that already exists, so the sample input must carry each
    // of these fields.
    OrderedJson input = lease_input_json().patch(
        OrderedJson::array({{{"op", "replace"}, {"path", c.path}, {"value", c.value}}}));
    EXPECT_EQ(error_of("compile_lease", {{"input", input}}), c.error) << c.path;
  }
}

TEST_F(CompileLease, NoActiveCompanyProfile) {
  // The lock is a temporary that ends with this statement, so the command below can take it again.
  ctx.state<CompanyState>().lock().value()->active_company_id = "company-gone";
  EXPECT_EQ(error_of("compile_lease", {{"input", lease_input_json()}}), "Active company profile not found.");
}

}  // namespace
}  // namespace leasedesk
