/*
 * Gives two of the lease enumerations their fixed display and export text, apart from the
 * spellings JSON uses.
 */
#include "records/enums.h"

namespace leasedesk {

// The view points at a string literal, so a caller may keep it for as long as the program runs.
std::string_view framework_label(AccountingFramework framework) {
  switch (framework) {
    case AccountingFramework::kFullIfrs:
      return "IFRS 16";
    case AccountingFramework::kIfrsSme:
      return "IFRS for SMEs (Section 20)";
  }
  // Reached only by a value that matches no enumerator, such as a cast from an out-of-range
  // number.
  return "";
}

std::string_view modification_type_label(LeaseModificationType type) {
  switch (type) {
    case LeaseModificationType::kFloatingRateChange:
      return "Floating rate change";
    case LeaseModificationType::kCpiIndexEscalation:
      return "CPI / index escalation";
    case LeaseModificationType::kStructuralModification:
      return "Structural modification / extension";
    case LeaseModificationType::kPartialTermination:
      return "Partial termination / decrease in scope";
    case LeaseModificationType::kScopeIncrease:
      return "Scope increase (not separate lease)";
    case LeaseModificationType::kEarlyTermination:
      return "Early termination";
  }
  return "";
}

}  // namespace leasedesk
