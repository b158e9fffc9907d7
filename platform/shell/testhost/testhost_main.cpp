// Process entry of a program's test host executable.
#include "shell/testhost/testhost.h"

int main(int argc, char** argv) { return tolvar::shell::testhost::run_testhost(argc, argv); }
