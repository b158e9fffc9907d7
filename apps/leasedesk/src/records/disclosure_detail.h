#pragma once
// The disclosure detail of a capitalised lease at its first reporting date: the
// right-of-use movement, the liability split and the maturity analysis. Every
// member of the four records is required when read; every member is always written.

#include "core/decimal.h"
#include "records/json_read.h"
#include "records/json_write.h"

#include <string>
#include <string_view>
#include <vector>

namespace leasedesk {

struct RouMovement {
  Decimal at_commencement;
  Decimal additions;
  Decimal depreciation;
  Decimal at_reporting_date;

  bool operator==(const RouMovement&) const = default;
};

struct LiabilitySplit {
  Decimal total;
  Decimal current;
  Decimal non_current;

  bool operator==(const LiabilitySplit&) const = default;
};

// One maturity band, such as "Within one year", and its undiscounted payments.
struct MaturityBucket {
  std::string label;
  Decimal lease_liability;

  bool operator==(const MaturityBucket&) const = default;
};

struct LeaseDisclosureDetail {
  std::string reporting_date;
  RouMovement rou_movement;
  LiabilitySplit liability_split;
  std::vector<MaturityBucket> maturity_analysis;

  bool operator==(const LeaseDisclosureDetail&) const = default;
};

Result<RouMovement> read_rou_movement(const Json& value);
Result<LiabilitySplit> read_liability_split(const Json& value);
Result<MaturityBucket> read_maturity_bucket(const Json& value);
Result<std::vector<MaturityBucket>> read_maturity_analysis(const Json& value);
Result<LeaseDisclosureDetail> read_disclosure_detail(const Json& value);

// The same records read straight from a stored file's text (see TextReader).
bool scan_rou_movement(tolvar::JsonCursor& cursor, RouMovement& out);
bool scan_liability_split(tolvar::JsonCursor& cursor, LiabilitySplit& out);
bool scan_maturity_bucket(tolvar::JsonCursor& cursor, MaturityBucket& out);
bool scan_disclosure_detail(tolvar::JsonCursor& cursor, LeaseDisclosureDetail& out);

template <>
struct TextReader<RouMovement> : RecordTextReader<&read_rou_movement, &scan_rou_movement> {};
template <>
struct TextReader<LiabilitySplit> : RecordTextReader<&read_liability_split, &scan_liability_split> {};
template <>
struct TextReader<MaturityBucket> : RecordTextReader<&read_maturity_bucket, &scan_maturity_bucket> {};
template <>
struct TextReader<LeaseDisclosureDetail> : RecordTextReader<&read_disclosure_detail, &scan_disclosure_detail> {};

void write_compact(std::string& out, const RouMovement& movement);
void write_compact(std::string& out, const LiabilitySplit& split);
void write_compact(std::string& out, const MaturityBucket& bucket);
void write_compact(std::string& out, const LeaseDisclosureDetail& detail);
Json to_json_value(const RouMovement& movement);
Json to_json_value(const LiabilitySplit& split);
Json to_json_value(const MaturityBucket& bucket);
Json to_json_value(const LeaseDisclosureDetail& detail);

// Appends member `key` holding the buckets as an array (empty: []).
void write_maturity_field(CompactObject& object, std::string_view key, const std::vector<MaturityBucket>& buckets);
// Appends member `liabilitySplit`.
void write_liability_split_field(CompactObject& object, const LiabilitySplit& split);
// Appends member `disclosureDetail`.
void write_disclosure_detail_field(CompactObject& object, const LeaseDisclosureDetail& detail);

}  // namespace leasedesk
