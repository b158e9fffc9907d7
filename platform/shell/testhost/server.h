#pragma once
// The test host's loopback server and event loop, defined by the backend folder.

#include "native/result.h"
#include "shell/testhost/http.h"

namespace tolvar::shell::testhost {

// Listens on 127.0.0.1:`port` (0: a free port chosen by the system) and answers
// each connection on a thread of its own with answer(…, handler, gate, limit): the
// gate sees each request's head before its body is read, and a body may be as long as
// `limit` says for its head. Connections are accepted once run_until_terminated()
// runs. Returns the bound port, or the system's reason why it cannot listen.
Result<int> listen_on_loopback(int port, RequestHandler handler, RequestGate gate, BodyLimit limit = {});

// Runs the process's event loop until SIGTERM or SIGINT arrives.
void run_until_terminated();

}  // namespace tolvar::shell::testhost
