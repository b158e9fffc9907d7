#pragma once
// The one lock the load and the save of the workbook file take, so that a load and
// a save never overlap. A command that ends abnormally while holding it leaves it
// unusable until the program restarts.

#include "shell/guarded.h"

#include <string_view>
#include <variant>

namespace vatdesk {

inline constexpr std::string_view kStorageLockUnavailable = "Vatdesk storage lock is unavailable.";

class StorageLock : public tolvar::shell::Guarded<std::monostate> {
 public:
  StorageLock() : Guarded(std::string(kStorageLockUnavailable)) {}
};

}  // namespace vatdesk
