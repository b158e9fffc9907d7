/*
 * Walks the program's command specs once, turns each into a JSON object and wraps the resulting
 * array together with the program's name.
 */
#include "shell/describe.h"

namespace tolvar::shell {

OrderedJson describe_commands(const Program& program) {
  OrderedJson commands = OrderedJson::array();
  for (const CommandSpec& spec : program.commands()) {
    OrderedJson entry = OrderedJson::object();
    entry["name"] = spec.name;
    entry["run"] = spec.run_on == RunOn::TaskPool ? "async" : "sync";
    entry["keys"] = spec.keys;
    // Written only when the limit differs, so a missing key means exactly kMaxArgumentBytes.
    if (spec.max_argument_bytes != kMaxArgumentBytes) entry["maxArgumentBytes"] = spec.max_argument_bytes;
    commands.push_back(std::move(entry));
  }
  OrderedJson description = OrderedJson::object();
  description["program"] = program.name();
  description["commands"] = std::move(commands);
  return description;
}

}  // namespace tolvar::shell
