#pragma once
// fuelbook's description for the shell: identity, the one window, the page's content
// security policy with its script hashes, the commands the page may call, the
// embedded page and the storage lock.

#include "shell/program.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace fuelbook {

inline constexpr std::string_view kProductName = "Tolvar Fuelbook";
inline constexpr std::string_view kIdentifier = "com.tolvar.fuelbook";
inline constexpr std::string_view kVersion = "0.2.1";
inline constexpr std::string_view kDescription = "Tolvar Fuelbook — local diesel claim working papers";
// The handwriting recognition compiles WebAssembly and runs in a worker.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self' blob:; style-src 'self' "
    "'unsafe-inline'; font-src 'self' data:; img-src 'self' data:; connect-src 'self'";
inline constexpr std::string_view kPermissionSetName = "diesel-app-commands";
// The argument text an export may carry: a workbook of up to 100 MiB as Base64, its name
// and the keys around them.
inline constexpr std::size_t kExportArgumentLimit = 140u * 1024u * 1024u;

// The commands of the permission set, in its order.
const std::vector<std::string>& page_commands();

tolvar::shell::Program describe_fuelbook();

}  // namespace fuelbook
