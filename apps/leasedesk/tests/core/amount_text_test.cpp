// Amount texts of engine sentences.

#include "core/amount_text.h"

#include <gtest/gtest.h>

namespace leasedesk {
namespace {

// Checks two ways of printing a Decimal: as an amount with the prefix R, comma groups and two
// rounded places, and as a fixed number of places with the rest cut off.
TEST(AmountText, FormatAmount) {
  // Ties go to the even digit: 999.985 gives 999.98 but 999.995 gives 1,000.00. The minus sign
  // depends on the rounded value, so -0.004 prints as R0.00.
  const std::pair<const char*, const char*> cases[] = {
      {"1234567.5", "R1,234,567.50"}, {"-250", "-R250.00"},     {"0", "R0.00"},
      {"-0.004", "R0.00"},            {"1000", "R1,000.00"},    {"999.995", "R1,000.00"},
      {"999.985", "R999.98"},         {"0.125", "R0.12"},       {"-0.125", "-R0.12"},
      {"-0.135", "-R0.14"},           {"12", "R12.00"},         {"123", "R123.00"},
      {"1234", "R1,234.00"},          {"123456", "R123,456.00"}, {"-1234567.891", "-R1,234,567.89"},
      {"0.005", "R0.00"},             {"-0.006", "-R0.01"},
      {"79228162514264337593543950335", "R79,228,162,514,264,337,593,543,950,335.00"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(format_amount(Decimal::parse(in).value()), out) << in;
}

// Cutting goes toward zero, so -1.239 gives -1.23; missing places are filled with zeros.
TEST(AmountText, FixedPlacesCut) {
  EXPECT_EQ(fixed_places_cut(Decimal::parse("10.4789").value(), 2), "10.47");
  EXPECT_EQ(fixed_places_cut(Decimal::parse("0.5").value(), 4), "0.5000");
  EXPECT_EQ(fixed_places_cut(Decimal::parse("-1.239").value(), 2), "-1.23");
  EXPECT_EQ(fixed_places_cut(Decimal::parse("0.0070833333333333333333333333").value(), 10), "0.0070833333");
}

}  // namespace
}  // namespace leasedesk
