/*
 * Reads and writes the financial terms of a lease, its payment schedule and the custom payment
 * entries. Reading is driven by constant record tables that pair each JSON key with a member and a
 * value reader; the schedule first has its kind settled and then goes to the table of that
 * variant. Writing runs the other way through one write_members template per type, which serves
 * both the compact text and the value tree. A key added to a table therefore needs its counterpart
 * in write_members, or it is lost on the next save.
 */
#include "records/financial_terms.h"

#include "records/json_write.h"

namespace leasedesk {
namespace {

// The 2 matches the required members, which stand first, so the array form may stop after the
// amount: [3, 100] is an entry without a date.
constexpr RecordSpec<CustomPaymentEntry, 3> kCustomPaymentEntry{
    "CustomPaymentEntry",
    2,
    {{
        field<&CustomPaymentEntry::period, &read_u32>("period", Presence::kRequired),
        field<&CustomPaymentEntry::amount, &read_amount>("amount", Presence::kRequired),
        field<&CustomPaymentEntry::payment_date, &read_text>("paymentDate", Presence::kOptional),
    }}};

// A level schedule has nothing to read beyond its kind, yet it still needs a table so that it
// takes the same path as the other variants.
constexpr RecordSpec<LevelSchedule, 0> kLevel{"Level", 0, {}};
constexpr RecordSpec<FixedAnnualEscalation, 1> kFixedAnnualEscalation{
    "FixedAnnualEscalation",
    1,
    {{field<&FixedAnnualEscalation::annual_percent, &read_f64>("annualPercent", Presence::kRequired,
                                                               "annual_percent")}}};
constexpr RecordSpec<KnownIndexSchedule, 1> kKnownIndexSchedule{
    "KnownIndexSchedule",
    1,
    {{field<&KnownIndexSchedule::annual_increase_percents, &read_list<&read_f64>>(
        "annualIncreasePercents", Presence::kRequired, "annual_increase_percents")}}};
constexpr RecordSpec<CustomSchedule, 1> kCustom{
    "Custom", 1, {{field<&CustomSchedule::entries, &read_custom_payment_entries>("entries", Presence::kRequired)}}};

// The 4 matches the leading required members. Keep those in front when adding a member, since the
// array form goes by position, and put new ones last so that stored arrays keep their meaning.
constexpr RecordSpec<FinancialTerms, 12> kFinancialTerms{
    "FinancialTerms",
    4,
    {{
        field<&FinancialTerms::borrowing_rate_percent, &read_f64>("borrowingRatePercent", Presence::kRequired),
        field<&FinancialTerms::payment_frequency, &read_enum<PaymentTiming>>("paymentFrequency", Presence::kRequired),
        field<&FinancialTerms::payment_interval, &read_enum<PaymentInterval>>("paymentInterval", Presence::kRequired),
        field<&FinancialTerms::payment_amount, &read_amount>("paymentAmount", Presence::kRequired),
        field<&FinancialTerms::payment_schedule, &read_payment_schedule>("paymentSchedule", Presence::kDefaulted),
        field<&FinancialTerms::rate_source, &read_enum<RateSource>>("rateSource", Presence::kOptional),
        field<&FinancialTerms::cash_price_of_asset, &read_amount>("cashPriceOfAsset", Presence::kOptional),
        field<&FinancialTerms::balloon_payment, &read_amount>("balloonPayment", Presence::kOptional),
        field<&FinancialTerms::guaranteed_residual, &read_amount>("guaranteedResidual", Presence::kOptional),
        field<&FinancialTerms::unguaranteed_residual, &read_amount>("unguaranteedResidual", Presence::kOptional),
        field<&FinancialTerms::deferred_period_months, &read_u32>("deferredPeriodMonths", Presence::kOptional),
        field<&FinancialTerms::ibr_justification, &read_text>("ibrJustification", Presence::kOptional),
    }}};

// Brings the four variant types to one return type. The alternatives are distinct structs, so the
// conversion picks the one that was read; a refusal is passed on unchanged.
template <class T, std::size_t N>
Result<PaymentSchedule> read_variant(const Json& members, const RecordSpec<T, N>& spec) {
  auto variant = read_record(members, spec);
  if (!variant) return tolvar::fail(std::move(variant).error());
  return PaymentSchedule(std::move(variant).value());
}

Result<PaymentSchedule> read_schedule_variant(PaymentScheduleKind kind, const Json& members) {
  switch (kind) {
    case PaymentScheduleKind::kLevel:
      return read_variant(members, kLevel);
    case PaymentScheduleKind::kFixedAnnualEscalation:
      return read_variant(members, kFixedAnnualEscalation);
    case PaymentScheduleKind::kKnownIndexSchedule:
      return read_variant(members, kKnownIndexSchedule);
    case PaymentScheduleKind::kCustom:
      return read_variant(members, kCustom);
  }
  // Every enumerator returns above; this line only gives the function a result for a value outside
  // the enumeration.
  return PaymentSchedule(LevelSchedule{});
}

Result<PaymentScheduleKind> read_schedule_kind(const Json& tag) {
  // The tag must be a plain string. Without this test the one-key map form that read_spelling also
  // accepts, such as {"level": null}, could get through as a kind.
  if (!tag.is_string()) return refuse(tag, invalid_type_message(tag, "variant identifier"));
  return read_enum<PaymentScheduleKind>(tag);
}

}  // namespace

// Member writers, found by the record writers of json_write.h.
template <class Object>
void write_members(Object& o, const CustomPaymentEntry& entry) {
  o["period"].put(entry.period);
  o["amount"].put(entry.amount);
  // Left out rather than written as null, which reads back the same because the key is optional.
  if (entry.payment_date) o["paymentDate"].put(*entry.payment_date);
}

template <class Object>
void write_members(Object& o, const PaymentSchedule& schedule) {
  // Written for every variant, since the reader refuses an object without it. A level schedule
  // matches none of the branches below and comes out as the kind alone.
  o["kind"].put(schedule_kind(schedule));
  if (const auto* fixed = std::get_if<FixedAnnualEscalation>(&schedule)) {
    o["annualPercent"].put(fixed->annual_percent);
  } else if (const auto* index = std::get_if<KnownIndexSchedule>(&schedule)) {
    o["annualIncreasePercents"].put(index->annual_increase_percents);
  } else if (const auto* custom = std::get_if<CustomSchedule>(&schedule)) {
    o["entries"].put(custom->entries);
  }
}

template <class Object>
void write_members(Object& o, const FinancialTerms& terms) {
  o["borrowingRatePercent"].put(terms.borrowing_rate_percent);
  o["paymentFrequency"].put(terms.payment_frequency);
  o["paymentInterval"].put(terms.payment_interval);
  o["paymentAmount"].put(terms.payment_amount);
  o["paymentSchedule"].put(terms.payment_schedule);
  // From here on the optionals are handed over whole, without the presence test used for an
  // entry's date, so an empty one still gets its key.
  o["rateSource"].put(terms.rate_source);
  o["cashPriceOfAsset"].put(terms.cash_price_of_asset);
  o["balloonPayment"].put(terms.balloon_payment);
  o["guaranteedResidual"].put(terms.guaranteed_residual);
  o["unguaranteedResidual"].put(terms.unguaranteed_residual);
  o["deferredPeriodMonths"].put(terms.deferred_period_months);
  o["ibrJustification"].put(terms.ibr_justification);
}


PaymentScheduleKind schedule_kind(const PaymentSchedule& schedule) {
  // Relies on the variant listing its alternatives in the order of PaymentScheduleKind: a
  // KnownIndexSchedule has index 2, which is kKnownIndexSchedule. Reordering one without the other
  // would write the wrong kind.
  return static_cast<PaymentScheduleKind>(schedule.index());
}

Result<FinancialTerms> read_financial_terms(const Json& value) { return read_record(value, kFinancialTerms); }

Result<PaymentSchedule> read_payment_schedule(const Json& value) {
  if (value.is_object()) {
    // The tag is found wherever it stands; the variant's record then skips it as
    // a key of no member of its own.
    auto tag = value.find("kind");
    if (tag == value.end()) return refuse(value, missing_field_message("kind"));
    auto kind = read_schedule_kind(*tag);
    if (!kind) return tolvar::fail(std::move(kind).error());
    return read_schedule_variant(*kind, value);
  }
  if (value.is_array()) {
    if (value.empty()) return refuse(value, missing_field_message("kind"));
    auto kind = read_schedule_kind(value[0]);
    if (!kind) return tolvar::fail(std::move(kind).error());
    // The variant tables expect only their own members, so the tag is taken off first:
    // ["fixedAnnualEscalation", 3] leaves [3], and the 3 becomes annual_percent. A custom schedule
    // is nested one level deeper, as ["custom", [entries]], because its single member is itself a
    // list.
    Json rest = Json::array();
    for (std::size_t i = 1; i < value.size(); ++i) rest.push_back(value[i]);
    auto schedule = read_schedule_variant(*kind, rest);
    // `rest` is a copy: a refusal inside it is placed at the whole array.
    if (!schedule) return refuse(value, std::move(schedule).error());
    return schedule;
  }
  return refuse(value, invalid_type_message(value, "internally tagged enum PaymentSchedule"));
}

Result<CustomPaymentEntry> read_custom_payment_entry(const Json& value) {
  return read_record(value, kCustomPaymentEntry);
}

Result<std::vector<CustomPaymentEntry>> read_custom_payment_entries(const Json& value) {
  return read_list<&read_custom_payment_entry>(value);
}

void write_compact(std::string& out, const CustomPaymentEntry& entry) { write_record_compact(out, entry); }

// PaymentSchedule is an alias of std::variant, but argument-dependent lookup also searches the
// namespace of the template arguments and so finds write_members in leasedesk. It would not look
// into the unnamed namespace, which is why the member writers stand outside it.
void write_compact(std::string& out, const PaymentSchedule& schedule) { write_record_compact(out, schedule); }

void write_compact(std::string& out, const FinancialTerms& terms) { write_record_compact(out, terms); }

Json to_json_value(const CustomPaymentEntry& entry) { return record_tree(entry); }

Json to_json_value(const PaymentSchedule& schedule) { return record_tree(schedule); }

Json to_json_value(const FinancialTerms& terms) { return record_tree(terms); }

}  // namespace leasedesk
