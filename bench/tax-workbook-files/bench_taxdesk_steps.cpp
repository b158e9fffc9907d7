// The steps behind taxdesk's save, load and listing on the native side, each timed on
// its own (median of 10) over a 2 MB workbook file: reading the file, the strict
// parse, the record check, the copies between value kinds, the pretty text and the
// atomic write with its flushes.
// Usage: build/bench/bench_taxdesk_steps [folder]   (the folder holds the temporary files)
#include "native/file_read.h"
#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/json_writer.h"
#include "workbooks/workbook_files.h"
#include "workbooks/workbook_record.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

// Sorts ten timings and takes index 5, the sixth smallest, which is the upper of the two middle
// values. A single slow run, such as a cold first one, therefore does not move the result much.
double median_ms(const std::function<void()>& step) {
  std::vector<double> times;
  for (int i = 0; i < 10; ++i) {
    const auto start = Clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Adds rows until the estimated size reaches `bytes`. The estimate is a flat 420 per row, so
// 2,097,152 bytes give 4,994 rows; the real length of the text is whatever the writer makes of
// them.
tolvar::Json workbook_of(std::size_t bytes) {
  tolvar::Json rows = tolvar::Json::array();
  tolvar::Json workbook = {{"companyName", "Large company"}, {"financialYearEnd", "2026-02-28"}, {"taxRate", 27}};
  std::size_t size = 0;
  for (int n = 0; size < bytes; ++n) {
    const std::string description = "Difference " + std::to_string(n) + " - Temporary adjustment for the year";
    // Starting from 100000000000 keeps the last group at twelve digits for every n, so each id is
    // unique and keeps the shape of a UUID.
    rows.push_back({{"id", "00000000-0000-4000-8000-" + std::to_string(100000000000 + n)},
                    {"description", description},
                    {"amount", n * 123.4567},
                    {"group", "Temporary"},
                    {"actReference", "s11(a)"},
                    {"reason", "Per the trial balance and the fixed asset register"},
                    {"generatedCalcLines", {description}},
                    {"amountSign", 1},
                    {"isCustom", n % 3 == 0},
                    {"deferredLinkKey", "fixed_assets"}});
    size += 420;
  }
  workbook["currentTax"] = {{"temporaryDifferences", rows}};
  return workbook;
}

}  // namespace

// The inputs are prepared once, outside the timings. The order of the steps matters: some use a
// value or a file that an earlier one left behind.
int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "taxdesk-bench-steps";
  fs::create_directories(folder);
  const auto now = std::chrono::system_clock::now();
  taxdesk::TaxWorkbookFile record = taxdesk::build_workbook_file("tax-1", std::nullopt, workbook_of(2 << 20), now);
  // One text serves as the file's contents and as the parser's input, so the separate and combined
  // steps work on the same bytes. Its length is the size printed in the heading.
  const std::string text = taxdesk::stored_text(record);
  const tolvar::Json stored = tolvar::Json::parse(text);
  const fs::path active = folder / "tax-1.taxworkbook.json";
  (void)tolvar::write_bytes_atomically(active, text);

  std::printf("taxdesk workbook steps, %.2f MB file, median of 10\n", static_cast<double>(text.size()) / (1 << 20));
  // Each step drops its result inside the lambda, so the time includes freeing it as well as
  // making it.
  std::printf("  read the file:            %7.1f ms\n", median_ms([&] { (void)tolvar::read_file_bytes_if_present(active); }));
  std::printf("  strict parse:             %7.1f ms\n", median_ms([&] { (void)tolvar::parse_json_strict(text); }));
  // The result and the optional inside it are opened without a check, which relies on the file
  // written above being there.
  std::printf("  read and strict parse:    %7.1f ms\n", median_ms([&] {
                auto bytes = tolvar::read_file_bytes_if_present(active);
                (void)tolvar::parse_json_strict((*bytes)->view());
              }));
  // Parsed once outside the timing, so the next line measures the record check alone.
  tolvar::Json parsed = tolvar::parse_json_strict(text).value();
  std::printf("  record_from_json:         %7.1f ms\n", median_ms([&] { (void)taxdesk::record_from_json(parsed); }));
  // Holds the bytes, the parsed value and the record within one step, to be set against the sum of
  // the three separate figures and against read_workbook_file below.
  std::printf("  the three in a row:       %7.1f ms\n", median_ms([&] {
                auto bytes = tolvar::read_file_bytes_if_present(active);
                auto value = tolvar::parse_json_strict((*bytes)->view());
                (void)taxdesk::record_from_json(*value);
              }));
  std::printf("  read_workbook_file:       %7.1f ms\n", median_ms([&] { (void)taxdesk::read_workbook_file(active); }));
  tolvar::OrderedJson ordered;
  // Assigns to the outer `ordered` because the reverse copy and the compact text below need it
  // filled. From the second run on, the time also includes freeing the previous value.
  std::printf("  sorted to ordered value:  %7.1f ms\n", median_ms([&] { ordered = tolvar::OrderedJson(stored); }));
  std::printf("  ordered to sorted value:  %7.1f ms\n", median_ms([&] { (void)tolvar::Json(ordered); }));
  std::printf("  stored_text:              %7.1f ms\n", median_ms([&] { (void)taxdesk::stored_text(record); }));
  std::printf("  reply text:               %7.1f ms\n", median_ms([&] { (void)taxdesk::file_reply_text(record); }));
  std::printf("  pretty text:              %7.1f ms\n", median_ms([&] { (void)tolvar::write_json_pretty(stored); }));
  std::printf("  compact text (reply):     %7.1f ms\n", median_ms([&] { (void)tolvar::write_json_compact(ordered); }));
  // Replaces the file that the read steps used, so it has to come after them.
  std::printf("  atomic write:             %7.1f ms\n", median_ms([&] { (void)tolvar::write_json_atomically(active, stored); }));
  std::printf("  write with backup:        %7.1f ms\n", median_ms([&] { (void)taxdesk::write_workbook_with_backup(folder, record); }));
  // Reads workbook "tax-1" from the folder that the step above wrote to, so the two must stay in
  // this order.
  std::printf("  read with recovery:       %7.1f ms\n", median_ms([&] { (void)taxdesk::read_workbook_with_recovery(folder, "tax-1"); }));
  // Removes the folder with everything in it, also when it was named on the command line, so name
  // one that is used for nothing else.
  fs::remove_all(folder);
  return 0;
}
