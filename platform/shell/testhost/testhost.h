#pragma once
// The test host: the program's native side (same commands, permissions, files and
// policy) on loopback HTTP instead of a window, for browser tests.
//
//   <program>-testhost --port 0 --data-dir DIR
//
// Binds 127.0.0.1 only and prints "listening http://127.0.0.1:PORT token=TOKEN"
// once ready. Routes: GET / (the page with its bridge on these endpoints), GET of
// any embedded path, POST /invoke/<command>, POST /test/dialogs, GET /test/opened.
// Every request needs a Host of 127.0.0.1:PORT or localhost:PORT; /invoke and
// /test/* also need the header x-tolvar-token.

namespace tolvar::shell::testhost {

int run_testhost(int argc, char** argv);

}  // namespace tolvar::shell::testhost
