#include "native/json_compact_text.h"

namespace tolvar {

// Our own pass: a JSON library would decode every string and number and print them
// anew, where the text is wanted exactly as stored, only without its blank space.
void append_compact_text(std::string& out, std::string_view json) {
  out.reserve(out.size() + json.size());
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
    } else if (c != ' ' && c != '\n' && c != '\r' && c != '\t') {
      out.push_back(c);
    }
  }
}

}  // namespace tolvar
