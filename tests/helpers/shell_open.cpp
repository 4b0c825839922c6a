// Started by tests with an environment of their own (a default handler that records how it was
// started): hands its one argument to the real ShellOpen. Exit code 0 when the shell took it.
#include "platform/shell.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    return platform::ShellOpen(argv[1]) == 0 ? 0 : 1;
}
