// Process entry of a program's window executable.
#include "shell/gtk/window_app.h"

int main(int argc, char** argv) { return tolvar::shell::gtk::run_window(argc, argv); }
