#pragma once
// The command table of a program as one JSON object, for `<program>-testhost
// --describe` and for the test that holds each front end's command map to it:
//
//   {"program":"vatdesk","commands":[
//     {"name":"load_vat_workbook","run":"sync","keys":[]},
//     {"name":"export_vat_workbook","run":"async","keys":["bytes","suggestedName"]}]}
//
// Commands in declaration order; "sync" runs on the main loop, "async" on the task
// pool; keys in the order of the handler's parameters. Every declared command is
// listed, also those the page's permission set leaves out.

#include "native/json_writer.h"
#include "shell/program.h"

namespace tolvar::shell {

OrderedJson describe_commands(const Program& program);

}  // namespace tolvar::shell
