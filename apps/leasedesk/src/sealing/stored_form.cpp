#include "sealing/stored_form.h"

#include "native/json_reader.h"
#include "native/json_writer.h"

#include <new>

namespace leasedesk {

namespace {

// The register file's own path: the value tree, printed with the file's number and
// string forms, then parsed and read as a load reads it. The compact print holds the
// same values as the file's pretty one without its indentation, which is most of
// the text the parse would otherwise step through.
template <class Record, class Reader>
tolvar::Result<Record> through_file_form(const Record& record, Reader read) {
  auto tree = tolvar::parse_json_strict(tolvar::write_json_compact(to_json_value(record)));
  if (!tree) {
    // The reader answers running out of memory with the exception's text; that is not
    // a form that fails to read back, so it goes on as what it is.
    if (tree.error() == std::bad_alloc().what()) throw std::bad_alloc();
    return tolvar::fail(tree.error());
  }
  return read(*tree);
}

// Observed drift settles within ten trips; more would mean the form never settles.
constexpr int kMaxTrips = 16;

}  // namespace

tolvar::Result<LeaseInput> input_as_stored(const LeaseInput& input) {
  const auto read = [](const tolvar::Json& tree) { return read_lease_input(tree); };
  auto current = through_file_form(input, read);
  for (int trip = 1; current.ok() && trip < kMaxTrips; ++trip) {
    auto next = through_file_form(*current, read);
    if (!next) return next;
    if (*next == *current) return current;
    current = std::move(next);
  }
  if (!current) return current;
  return tolvar::fail("the lease input does not settle in the register file's number form");
}

bool reads_back_unchanged(const LeaseRecord& record) {
  // Read from the text by the register's own text reader, as a load reads a lease,
  // without a value tree of the whole record.
  auto again = read_from_text<&read_lease_record>(tolvar::write_json_compact(to_json_value(record)));
  if (!again && again.error() == std::bad_alloc().what()) throw std::bad_alloc();
  return again.ok() && *again == record;
}

}  // namespace leasedesk
