// Process entry of a program's window executable.
#include "shell/window.h"

int main(int argc, char** argv) { return tolvar::shell::run_window(argc, argv); }
