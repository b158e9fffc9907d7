#pragma once
// The format of a state document that is any JSON value (the page's whole store, a
// company document): read with the strict reader, written pretty with keys sorted
// through the atomic write.

#include "native/json_reader.h"
#include "native/json_writer.h"
#include "native/state_file.h"

#include <string>

namespace tolvar {

// The program's sentences for one file; {path} is the file, {error} the system's or
// the reader's text (which names line and column).
struct JsonStateTexts {
  std::string cannot_read;  // e.g. "Failed to read Vatdesk state '{path}': {error}"
  std::string invalid;      // e.g. "Vatdesk state JSON is invalid in '{path}': {error}"
};

StateFormat<Json> json_state_format(JsonStateTexts texts, JsonReadOptions options = {});

}  // namespace tolvar
