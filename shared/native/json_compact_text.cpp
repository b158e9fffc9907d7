#include "native/json_compact_text.h"

#include "native/json_reader.h"

namespace tolvar {

// Our own pass: a JSON library would decode every string and number and print them
// anew, where the text is wanted exactly as stored, only without its blank space.
bool append_compact_text(std::string& out, std::string_view json) {
  const auto in_number = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
  out.reserve(out.size() + json.size());
  bool numbers_fit = true;
  bool in_string = false;
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char c = json[i];
    if (in_string) {
      out.push_back(c);
      if (c == '\\' && i + 1 < json.size()) {
        out.push_back(json[++i]);
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
      out.push_back(c);
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      const std::size_t start = i;
      bool exponent = false;
      while (i < json.size() && in_number(json[i])) {
        exponent = exponent || json[i] == 'e' || json[i] == 'E';
        ++i;
      }
      const std::string_view number = json.substr(start, i - start);
      out.append(number);
      // Only an exponent or more digits than a double's largest value has can overflow;
      // the tree reader then judges the number alone, as it would within the document.
      if (numbers_fit && (exponent || number.size() > 308) && !parse_json_strict(number)) numbers_fit = false;
      --i;
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      out.push_back(c);
    }
  }
  return numbers_fit;
}

}  // namespace tolvar
