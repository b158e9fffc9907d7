// The steps of one save of a 5,000-asset register on the native side, each timed on
// its own (median of 10): reading the request's argument, the sorted copy, validation,
// the pretty text, and the atomic write with its flushes.
// Usage: build/bench/bench_assetdesk_save
#include "native/file_write.h"
#include "native/json_reader.h"
#include "native/json_writer.h"
#include "registers/register_validation.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Ten sorted samples have two middle ones, at indexes 4 and 5; index 10 / 2 = 5 returns the upper
// one, not their average. The step really runs ten times, so it must be repeatable, and whatever
// it assigns to a captured variable is left from the last run.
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

// The JSON is joined by hand, so the numbers vary by row while the shape stays fixed: row 0 has
// code COMP1000 and cost 18500.5, row 4999 has COMP5999 and 23499.5.
std::string request_text() {
  std::string assets;
  for (int i = 0; i < 5000; ++i) {
    if (i > 0) assets += ',';
    assets += R"({"code":"COMP)" + std::to_string(1000 + i) + R"(","name":"Laptop )" + std::to_string(i) +
              R"( for the finance team","assetClass":"Computer","origin":"manual","purchaseDate":"2020-03-15",)"
              R"("availableForUseDate":"2020-04-01","cost":)" + std::to_string(18500 + i) + R"(.5,"residualValue":0,)"
              R"("usefulLife":3,"taxTreatment":"Section 11(e) wear-and-tear","location":"Head office, Stellenbosch",)"
              R"("supplier":"Cape Computers (Pty) Ltd","serial":"SN-)" + std::to_string(i) +
              R"(","changeHistory":[{"timestamp":"2025-01-01 10:00:00","field":"created","oldValue":null,"newValue":null,"reason":"Added"}]})";
  }
  return R"({"path":"/x/register.json","data":{"schemaVersion":1,"fyEndMonth":2,"taxRate":27,"assets":[)" + assets + "]}}";
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const std::string text = request_text();
  // These outlive the timed lambdas because one step's result is the next one's input: text fills
  // request, request["data"] fills document, and document feeds the last three steps. The calls
  // below must keep this order.
  tolvar::OrderedJson request;
  tolvar::Json document;
  std::string pretty;
  const fs::path dir = fs::temp_directory_path() / "bench-assetdesk-save";
  fs::create_directories(dir);
  // A fixed day keeps validation's input the same whenever the benchmark is run.
  const auto today = std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{6}, std::chrono::day{15}};

  std::printf("request: %.1f MiB, 5,000 assets\n", text.size() / 1048576.0);
  std::printf("read the argument (strict reader):  %7.1f ms\n",
              median_ms([&] { request = tolvar::parse_json_strict_ordered(text).value(); }));
  std::printf("sorted copy of the document:        %7.1f ms\n", median_ms([&] { document = tolvar::Json(request["data"]); }));
  std::printf("validation:                         %7.1f ms\n",
              median_ms([&] { (void)assetdesk::validate_register(document, today); }));
  std::printf("pretty text:                        %7.1f ms\n", median_ms([&] { pretty = tolvar::write_json_pretty(document); }));
  // This step starts from document, not from the text made above, so it writes the JSON text
  // again. Adding this figure to the one for the pretty text would count that work twice.
  std::printf("atomic write (text, flush, rename): %7.1f ms\n",
              median_ms([&] { (void)tolvar::write_json_atomically(dir / "register.json", document); }));
  fs::remove_all(dir);
  return 0;
}
