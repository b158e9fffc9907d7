#pragma once
// The window backend: GTK 3 + WebKitGTK. Builds the program description on the
// start-up thread, opens the window "main" on app://localhost/<page>, runs the
// start-up hook before any command is answered, and ends the process when the
// window closes.
//
// Test aids read from the environment (never needed by users):
//   TOLVAR_READY_FILE          created once the first page has finished loading
//   TOLVAR_FIRST_COMMAND_FILE  gets the wall-clock time (ns) of the first reply
//   TOLVAR_TEST_DIALOGS        a JSON array of dialog answers; dialogs never show
//   TOLVAR_TEST_RECORD         a file: opener, process start, print and message
//                              requests are appended there instead of carried out

namespace tolvar::shell::gtk {

int run_window(int argc, char** argv);

}  // namespace tolvar::shell::gtk
