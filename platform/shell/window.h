#pragma once
// The window: builds the program description on the start-up thread, opens the
// window "main" on the program's page, runs the start-up hook before any command
// is answered, and ends the process when the window closes. The backend folder
// defines it (gtk/: GTK 3 + WebKitGTK).
//
// Test aids read from the environment (never needed by users):
//   TOLVAR_READY_FILE          created once the first page has finished loading
//   TOLVAR_FIRST_COMMAND_FILE  gets the wall-clock time (ns) of the first reply
//   TOLVAR_TEST_DIALOGS        a JSON array of dialog answers; dialogs never show
//   TOLVAR_TEST_RECORD         a file: opener, process start, print and message
//                              requests are appended there instead of carried out

namespace tolvar::shell {

int run_window(int argc, char** argv);

}  // namespace tolvar::shell
