// get_lease_register and get_lease on real register files through their handlers:
// the register list says of each lease exactly what get_leases says of it, and one
// lease is the very text get_leases lists for it.
#include "commands/lease_commands.h"
#include "companies/company_state.h"
#include "native/json_spans.h"
#include "store/store_files.h"

#include "../support/native_test_support.h"

#include <functional>

namespace leasedesk {
namespace {

using namespace leasedesk::testing;
using tolvar::OrderedJson;

// What the register list holds of one lease of a get_leases view.
OrderedJson register_entry_of(const OrderedJson& lease) {
  // The entry is built here from the full view, independently of the command under test, so a
  // field dropped or added by the register list makes the comparison fail.
  const OrderedJson& contract = lease["input"]["contract"];
  OrderedJson entry = OrderedJson::object();
  entry["id"] = lease["id"];
  entry["companyId"] = lease["companyId"];
  entry["input"]["framework"] = lease["input"]["framework"];
  for (const char* key : {"leaseNumber", "provider", "startDate", "contractEndDate"}) entry["input"]["contract"][key] = contract[key];
  entry["input"]["financial"]["rateSource"] = lease["input"]["financial"]["rateSource"];
  // A lease without a result keeps an explicit null; filling in the nested members would turn it
  // into an object.
  if (lease["result"].is_null()) {
    entry["result"] = nullptr;
  } else {
    entry["result"]["classification"]["treatment"] = lease["result"]["classification"]["treatment"];
    // The full view carries the rows themselves, the register just their number, so a schedule of
    // 36 rows becomes 36.
    entry["result"]["amortizationRows"] = lease["result"]["amortization"].size();
  }
  entry["updatedAt"] = lease["updatedAt"];
  entry["resultReadiness"] = lease["resultReadiness"];
  return entry;
}

// A get_leases view with each lease as its register entry.
OrderedJson register_list_of(OrderedJson view) {
  // The view is taken by value, so the caller's copy stays whole. Members beside the leases, such
  // as the register name and the blocking ids, pass through and are compared too.
  for (OrderedJson& lease : view["leases"]) lease = register_entry_of(lease);
  return view;
}

// Calls the handlers' functions directly where the reply's raw text matters, and goes through the
// command table where parsed JSON is enough.
class RegisterList : public ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    company = copy_workspace(ctx.state<CompanyState>()).value().active_company_id;
  }
  // A null id asks for a new lease. Going through save_lease gives the record a calculated, sealed
  // result, which stored_lease does not.
  OrderedJson save(const OrderedJson& input) {
    return ok("save_lease", {{"request", {{"id", nullptr}, {"activeCompanyId", company}, {"input", input}}}});
  }
  // A failed reply is recorded as a test failure and becomes an empty string, so the value is not
  // read when there is none.
  std::string text_of(tolvar::Result<tolvar::shell::JsonText> reply) {
    EXPECT_TRUE(reply.ok()) << (reply.ok() ? "" : reply.error());
    return reply.ok() ? reply->text : std::string();
  }
  // Each lease get_leases lists, as the text it lists it with.
  std::vector<std::string_view> listed_texts(const std::string& view) {
    // The returned views own no text, so the string passed in must outlive them; the test keeps it
    // in a local for the whole loop.
    auto members = tolvar::json_object_members(view, "leases");
    EXPECT_TRUE(members.has_value());
    for (auto& member : members.value_or(std::vector<tolvar::JsonMemberSpan>{})) {
      if (member.key == "leases") return member.elements;
    }
    // Without this failure a reply lacking the member would give an empty list, and the caller's
    // loop would pass without checking anything.
    ADD_FAILURE() << "no leases member";
    return {};
  }
  std::string company;
};

// Registers users keep: sealed capitalised and expensed leases, another company's,
// one with no company, one with no result, one whose seal no longer matches its id,
// one changed by a modification, and a register with none of the active company's.
TEST_F(RegisterList, SaysOfEachLeaseWhatGetLeasesSays) {
  save(lease_input_json("CAP-001"));
  save(short_term_input_json("STL-001"));
  OrderedJson sme = lease_input_json("SME-001", 120000.0);
  // Removes the rate basis, so one of the three leases tests how both views show a missing one.
  sme["financial"].erase("rateSource");
  // The quotes must be escaped and the dash is not ASCII, so the text comparisons below also cover
  // string encoding.
  sme["contract"]["provider"] = "Karoo \"Fleet\" Leasing — Ltd";
  save(sme);
  // Read back before the modification, this copy is the untouched base from which most cases are
  // made.
  const LeasePortfolio sealed = register_file(dir.path());
  ASSERT_EQ(sealed.leases.size(), 3u);
  // The first record is CAP-001, the first one saved.
  const std::string modified_id = sealed.leases[0].id;
  ok("modify_lease", {{"request",
                       {{"leaseId", modified_id},
                        {"activeCompanyId", company},
                        {"modification",
                         {{"modificationType", "cpiIndexEscalation"},
                          {"effectiveDate", "2026-01-01"},
                          {"newPaymentAmount", 15900},
                          {"description", "CPI"}}}}}});
  const LeasePortfolio modified = register_file(dir.path());

  // Each change works on a fresh copy of the sealed register, so no case sees the edits of
  // another.
  const auto with = [&](std::function<void(std::vector<LeaseRecord>&)> change) {
    LeasePortfolio portfolio = sealed;
    change(portfolio.leases);
    return portfolio;
  };
  struct Case {
    std::string name;
    LeasePortfolio portfolio;
  };
  const std::vector<Case> cases = {
      {"one capitalised lease", with([](auto& leases) { leases.resize(1); })},
      {"capitalised, expensed and no rate basis", sealed},
      {"another company's lease between", with([](auto& leases) {
         // Copied out before the insert, because inserting may move the vector's elements. Placing
         // it second puts a foreign lease between two of the active company's, so positions in the
         // file and in the list no longer agree.
         LeaseRecord theirs = leases[1];
         theirs.id = "theirs";
         theirs.company_id = "another-company";
         leases.insert(leases.begin() + 1, theirs);
       })},
      {"no company and no result", with([&](auto& leases) {
         leases.push_back(stored_lease("orphan", std::nullopt, "ORPHAN"));
         leases.push_back(stored_lease("unsealed", company, "UNSEALED"));
       })},
      {"a seal that no longer matches", with([](auto& leases) { leases[2].id = "moved-" + leases[2].id; })},
      {"a modified lease", modified},
      {"none of the active company's", with([](auto& leases) {
         // Leaves three leases in the file and none to list, so the per-lease loop below runs zero
         // times and just the views are compared.
         for (auto& lease : leases) lease.company_id = "another-company";
       })},
      {"a renamed register", [&] {
         LeasePortfolio renamed = sealed;
         // Quotes in the register name check its escaping in both views.
         renamed.register_name = "Group \"Leases\" 2026";
         return renamed;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Overwrites the register with this case's leases; the reads that follow all work on the same
    // file.
    ASSERT_TRUE(save_lease_portfolio(dir.path(), c.portfolio).ok());
    const std::string whole = text_of(get_leases(ctx));
    const std::string list = text_of(get_lease_register(ctx));
    EXPECT_EQ(OrderedJson::parse(list), register_list_of(OrderedJson::parse(whole)));
    EXPECT_EQ(ok("get_lease_register"), OrderedJson::parse(list)) << "the command table answers the same";

    for (std::string_view listed : listed_texts(whole)) {
      const std::string id = OrderedJson::parse(listed)["id"];
      // Compared as text, not as parsed JSON: the single lease must match its listed form byte for
      // byte, number formats and member order included.
      EXPECT_EQ(text_of(get_lease(ctx, id)), listed) << id;
    }
  }
  // The blocked lease is named and makes the summaries unavailable.
  ASSERT_TRUE(save_lease_portfolio(dir.path(), cases[4].portfolio).ok());
  const OrderedJson list = ok("get_lease_register");
  EXPECT_EQ(list["blockingLeaseIds"], OrderedJson::array({"moved-" + sealed.leases[2].id}));
  EXPECT_FALSE(list["authoritativeSummariesAvailable"].get<bool>());
  EXPECT_TRUE(list["leases"][2]["resultReadiness"]["blocking"].get<bool>());
}

// With no leases nothing can block, so the summaries count as available. Neither read may create
// the register file.
TEST_F(RegisterList, EmptyRegisterWithoutAFile) {
  EXPECT_EQ(text_of(get_lease_register(ctx)),
            R"({"schemaVersion":1,"registerName":"Lease Register","leases":[],"authoritativeSummariesAvailable":true,)"
            R"("blockingLeaseIds":[]})");
  EXPECT_EQ(error_of("get_lease", {{"leaseId", "lease-1"}}), "Lease 'lease-1' not found in portfolio.");
  EXPECT_FALSE(fs::exists(register_path(dir.path())));
}

TEST_F(RegisterList, OneLeaseRefusals) {
  const std::string mine = save(short_term_input_json("MINE"))["leases"][0]["id"];
  LeasePortfolio portfolio = register_file(dir.path());
  // One foreign lease and one without a company join the saved one; both exist, so they must be
  // refused for ownership and not as missing.
  portfolio.leases.push_back(stored_lease("theirs", "another-company", "THEIRS"));
  portfolio.leases.push_back(stored_lease("orphan", std::nullopt, "ORPHAN"));
  ASSERT_TRUE(save_lease_portfolio(dir.path(), portfolio).ok());
  const std::string before = read_file(register_path(dir.path()));

  struct Case {
    std::string id;
    std::string error;
  };
  // Ids are matched exactly: a trailing space is not trimmed, and the message quotes the id as it
  // was sent.
  for (const Case& c : {Case{"lease-404", "Lease 'lease-404' not found in portfolio."},
                        Case{"", "Lease '' not found in portfolio."},
                        Case{mine + " ", "Lease '" + mine + " ' not found in portfolio."},
                        Case{"theirs", "Lease does not belong to the active company."},
                        Case{"orphan", "Lease does not belong to the active company."}}) {
    EXPECT_EQ(error_of("get_lease", {{"leaseId", c.id}}), c.error) << c.id;
  }
  EXPECT_EQ(ok("get_lease", {{"leaseId", mine}})["id"], mine);
  EXPECT_EQ(read_file(register_path(dir.path())), before) << "nothing is written";
}

// A damaged register is refused with the loader's own sentence by every register read;
// one lease is read strictly on its own, so a damaged lease after it is left to the
// register views (which the page reads first) to name.
TEST_F(RegisterList, DamagedRegistersAreRefusedAsGetLeasesRefusesThem) {
  const std::string mine = save(short_term_input_json("MINE"))["leases"][0]["id"];
  const std::string good = read_file(register_path(dir.path()));
  // Uses the saved lease's id, so the lookup finds the record and then has to refuse it for its
  // missing input.
  const std::string lease_without_input = R"({"leases":[{"id":")" + mine + R"(","updatedAt":"2025-01-01T00:00:00Z"}]})";
  struct Case {
    std::string why;
    std::string text;
    // True marks the case in which the single lease can still be read although the register views
    // are refused.
    bool lease_read = false;
  };
  std::string damaged_after = good;
  // The last closing bracket in the file ends the leases list, so the broken record lands behind
  // the good one.
  damaged_after.insert(damaged_after.rfind(']'), R"(,{"id":"later"})");
  for (const Case& c : {Case{"broken text", R"({"leases": [1,]})"}, Case{"a byte-order mark", "\xEF\xBB\xBF" + good},
                        Case{"a cut file", good.substr(0, good.size() / 2)}, Case{"leases not a list", R"({"leases":{}})"},
                        Case{"the lease without its input", lease_without_input},
                        Case{"a damaged lease after it", damaged_after, true}}) {
    SCOPED_TRACE(c.why);
    write_file(register_path(dir.path()), c.text);
    // The expected sentence is taken from get_leases on the same file, so the test pins that the
    // commands agree, not how the sentence is worded.
    const std::string expected = error_of("get_leases");
    // Two empty answers would compare equal, so an empty sentence stops the test here.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(error_of("get_lease_register"), expected);
    if (c.lease_read) {
      EXPECT_EQ(ok("get_lease", {{"leaseId", mine}})["id"], mine);
    } else {
      EXPECT_EQ(error_of("get_lease", {{"leaseId", mine}}), expected);
    }
  }
}

}  // namespace
}  // namespace leasedesk
