// Workbooks come from outside: the reader refuses a package larger than its bound,
// with too many entries, or whose parts unpack past their bounds, counting what the
// stream yields rather than what the zip headers claim.
#include "native/xlsx_parts.h"
#include "native/xlsx_reader.h"

#include "xlsx_test_package.h"

#include <gtest/gtest.h>

namespace tolvar::xlsx {
namespace {

using namespace tolvar::xlsx::testing;

// Opens the package and then reads its first sheet, as a bound may be passed at either step. An
// empty result means that both went through.
std::string error_of(const std::vector<std::uint8_t>& bytes, const Limits& limits) {
  auto book = Workbook::open(bytes, limits);
  if (!book) return book.error();
  auto sheet = book->read_sheet(0);
  return sheet.ok() ? "" : sheet.error();
}

// A sheet whose one inline string is `size` spaces long: it packs to almost nothing.
std::vector<std::uint8_t> padded_workbook(std::size_t size) {
  // Long runs of one character deflate very well, which gives a part that is small in the file and
  // large once unpacked.
  const std::string rows = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>x)" + std::string(size, ' ') + R"(</t></is></c></row>)";
  return workbook_package({rows});
}

TEST(XlsxLimits, RefusesAWorkbookPastEachBound) {
  const auto ordinary = padded_workbook(1000);
  // The same package passes under the default bounds, so each refusal below is due to the one
  // bound that was lowered.
  EXPECT_EQ(error_of(ordinary, {}), "");

  Limits small_file;
  small_file.max_workbook_bytes = ordinary.size() - 1;
  EXPECT_EQ(error_of(ordinary, small_file), "the file is larger than the " + std::to_string(ordinary.size() - 1) +
                                                " bytes a workbook may have.");

  Limits few_entries;
  few_entries.max_entries = 6;  // the package has seven
  EXPECT_EQ(error_of(ordinary, few_entries), "the file holds more than the 6 zip entries a workbook may have.");

  Limits small_part;
  small_part.max_part_bytes = 1 << 20;
  EXPECT_EQ(error_of(padded_workbook(2 << 20), small_part),
            "the part xl/worksheets/sheet1.xml unpacks to more than the 1 MiB a workbook part may have.");

  Limits small_total;
  // The sheet's 3 KiB of spaces are below this bound; the markup and the other parts bring the sum
  // past 4096 bytes. The bound for a single part keeps its default and plays no role.
  small_total.max_total_bytes = 4 << 10;
  EXPECT_EQ(error_of(padded_workbook(3 << 10), small_total),
            "the workbook unpacks to more than the 4 KiB a workbook may have in all.");
}

TEST(XlsxLimits, CountsWhatTheStreamYieldsNotWhatTheHeaderClaims) {
  auto bytes = padded_workbook(2 << 20);
  // The header now claims 100 bytes, far below the 1 MiB bound, while the stream yields over 2
  // MiB. A check of the header alone would let the part through.
  claim_unpacked_size(bytes, "xl/worksheets/sheet1.xml", 100);
  Limits limits;
  limits.max_part_bytes = 1 << 20;
  EXPECT_EQ(error_of(bytes, limits),
            "the part xl/worksheets/sheet1.xml unpacks to more than the 1 MiB a workbook part may have.");
}

TEST(XlsxLimits, ADecompressionBombIsRefusedUnderTheDefaultBounds) {
  // About 70 KiB on disk, 65 MiB unpacked.
  auto bytes = padded_workbook(65 << 20);
  EXPECT_LT(bytes.size(), 1u << 20);
  claim_unpacked_size(bytes, "xl/worksheets/sheet1.xml", 4096);
  // The default for one part is 64 MiB, and the string alone is 65 MiB.
  EXPECT_EQ(error_of(bytes, {}),
            "the part xl/worksheets/sheet1.xml unpacks to more than the 64 MiB a workbook part may have.");
}

TEST(XlsxLimits, AnnouncedEntryCountIsCheckedBeforeTheTableIsBuilt) {
  // None of these 40 parts belongs to a workbook, so an error about the entry count shows that it
  // is checked before any part is looked up.
  std::vector<Part> parts;
  for (int i = 0; i < 40; ++i) parts.push_back({"extra/" + std::to_string(i), "x"});
  Limits limits;
  limits.max_entries = 30;
  EXPECT_EQ(error_of(zip_package(parts), limits), "the file holds more than the 30 zip entries a workbook may have.");
}

TEST(XlsxLimits, PartPaths) {
  EXPECT_EQ(resolve_part_path("xl/", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(resolve_part_path("xl/", "/xl/worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(resolve_part_path("xl/worksheets/", "../sharedStrings.xml"), "xl/sharedStrings.xml");
  EXPECT_EQ(resolve_part_path("", "xl/./workbook.xml"), "xl/workbook.xml");
  // "xl/" is one folder deep, so the first ".." reaches the package root and the other two have
  // nothing left to remove; the result is still a name within the package.
  EXPECT_EQ(resolve_part_path("xl/", "../../../etc/passwd"), "etc/passwd");
  EXPECT_EQ(byte_size_text(32u << 20), "32 MiB");
  // A size that is not a whole number of units is given in bytes: 1536 is one and a half KiB.
  EXPECT_EQ(byte_size_text(1536), "1536 bytes");
}

}  // namespace
}  // namespace tolvar::xlsx
