/*
 * Reads and writes the disclosure figures of one lease: the movement of its asset, the split of
 * its liability and its maturity bands. One table per record drives both the parsed-value reader
 * and the raw-text reader, and one member writer feeds both the compact text and the value tree,
 * so keys in the two places must match. The detail record nests the other three, and the split and
 * the bands are also used by the calculation result or the portfolio snapshot, so changing them
 * alters more than the detail. The last functions add one keyed member to an object that a caller
 * is already writing.
 */
#include "records/disclosure_detail.h"

namespace leasedesk {
namespace {

// In all the tables here each field is required and the minimum array length equals the number of
// fields, so neither an object nor an array may leave one out.
constexpr RecordSpec<RouMovement, 4> kRouMovement{
    "RouMovement",
    4,
    {{
        field<&RouMovement::at_commencement, &read_amount>("atCommencement", Presence::kRequired),
        field<&RouMovement::additions, &read_amount>("additions", Presence::kRequired),
        field<&RouMovement::depreciation, &read_amount>("depreciation", Presence::kRequired),
        field<&RouMovement::at_reporting_date, &read_amount>("atReportingDate", Presence::kRequired),
    }}};

// The total is read beside its two parts and not worked out from them, so code that changes a part
// must update the total as well.
constexpr RecordSpec<LiabilitySplit, 3> kLiabilitySplit{
    "LiabilitySplit",
    3,
    {{
        field<&LiabilitySplit::total, &read_amount>("total", Presence::kRequired),
        field<&LiabilitySplit::current, &read_amount>("current", Presence::kRequired),
        field<&LiabilitySplit::non_current, &read_amount>("nonCurrent", Presence::kRequired),
    }}};

// In the array form a band is a pair with the label first and the amount second.
constexpr RecordSpec<MaturityBucket, 2> kMaturityBucket{
    "MaturityBucket",
    2,
    {{
        field<&MaturityBucket::label, &read_text>("label", Presence::kRequired),
        field<&MaturityBucket::lease_liability, &read_amount>("leaseLiability", Presence::kRequired),
    }}};

// The reporting date is plain text in this record: it is read and written as it stands, without
// being turned into a calendar date.
constexpr RecordSpec<LeaseDisclosureDetail, 4> kDisclosureDetail{
    "LeaseDisclosureDetail",
    4,
    {{
        field<&LeaseDisclosureDetail::reporting_date, &read_text>("reportingDate", Presence::kRequired),
        field<&LeaseDisclosureDetail::rou_movement, &read_rou_movement>("rouMovement", Presence::kRequired),
        field<&LeaseDisclosureDetail::liability_split, &read_liability_split>("liabilitySplit", Presence::kRequired),
        field<&LeaseDisclosureDetail::maturity_analysis, &read_list<&read_maturity_bucket>>("maturityAnalysis",
                                                                                  Presence::kRequired),
    }}};

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const RouMovement& m) {
  // This order shows only in the compact text. The value tree sorts its keys, which puts
  // `additions` ahead of `atCommencement`.
  o["atCommencement"].put(m.at_commencement);
  o["additions"].put(m.additions);
  o["depreciation"].put(m.depreciation);
  o["atReportingDate"].put(m.at_reporting_date);
}

template <class Object>
void write_members(Object& o, const LiabilitySplit& s) {
  o["total"].put(s.total);
  o["current"].put(s.current);
  o["nonCurrent"].put(s.non_current);
}

template <class Object>
void write_members(Object& o, const MaturityBucket& b) {
  o["label"].put(b.label);
  o["leaseLiability"].put(b.lease_liability);
}

template <class Object>
void write_members(Object& o, const LeaseDisclosureDetail& d) {
  o["reportingDate"].put(d.reporting_date);
  o["rouMovement"].put(d.rou_movement);
  o["liabilitySplit"].put(d.liability_split);
  o["maturityAnalysis"].put(d.maturity_analysis);
}


Result<RouMovement> read_rou_movement(const Json& value) { return read_record(value, kRouMovement); }
Result<LiabilitySplit> read_liability_split(const Json& value) { return read_record(value, kLiabilitySplit); }
Result<MaturityBucket> read_maturity_bucket(const Json& value) { return read_record(value, kMaturityBucket); }
// Reads a bare list of bands for a caller that has no detail record around them. Each item goes
// through the same band reader that the detail's table uses, so both accept the same bands.
Result<std::vector<MaturityBucket>> read_maturity_analysis(const Json& value) {
  return read_list<&read_maturity_bucket>(value);
}
Result<LeaseDisclosureDetail> read_disclosure_detail(const Json& value) {
  return read_record(value, kDisclosureDetail);
}

// The scan functions share their tables with the readers above but fill the caller's record and
// return a bool instead of a `Result`.
bool scan_rou_movement(tolvar::JsonCursor& cursor, RouMovement& out) {
  return read_record_text(cursor, kRouMovement, out);
}
bool scan_liability_split(tolvar::JsonCursor& cursor, LiabilitySplit& out) {
  return read_record_text(cursor, kLiabilitySplit, out);
}
bool scan_maturity_bucket(tolvar::JsonCursor& cursor, MaturityBucket& out) {
  return read_record_text(cursor, kMaturityBucket, out);
}
bool scan_disclosure_detail(tolvar::JsonCursor& cursor, LeaseDisclosureDetail& out) {
  return read_record_text(cursor, kDisclosureDetail, out);
}

void write_compact(std::string& out, const RouMovement& movement) { write_record_compact(out, movement); }
void write_compact(std::string& out, const LiabilitySplit& split) { write_record_compact(out, split); }
void write_compact(std::string& out, const MaturityBucket& bucket) { write_record_compact(out, bucket); }
void write_compact(std::string& out, const LeaseDisclosureDetail& detail) { write_record_compact(out, detail); }
Json to_json_value(const RouMovement& movement) { return record_tree(movement); }
Json to_json_value(const LiabilitySplit& split) { return record_tree(split); }
Json to_json_value(const MaturityBucket& bucket) { return record_tree(bucket); }
Json to_json_value(const LeaseDisclosureDetail& detail) { return record_tree(detail); }

// The key is a parameter because bands appear under more than one name, as `maturityAnalysis` and
// `expenseCommitmentMaturity` do in the portfolio snapshot. The two functions below fix their own
// key.
void write_maturity_field(CompactObject& object, std::string_view key, const std::vector<MaturityBucket>& buckets) {
  object[key].put(buckets);
}

void write_liability_split_field(CompactObject& object, const LiabilitySplit& split) {
  object["liabilitySplit"].put(split);
}

// Takes an actual detail and writes the member without a test, so a caller holding an optional one
// must check it first and skip the call when it is none.
void write_disclosure_detail_field(CompactObject& object, const LeaseDisclosureDetail& detail) {
  object["disclosureDetail"].put(detail);
}

}  // namespace leasedesk
