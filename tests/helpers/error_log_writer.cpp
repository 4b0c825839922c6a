// Writes to the error log as the program does, for tests that have many processes log at once.
// It prints "ready", then for each line on its input (a program folder) writes LINES entries
// "writer ID line K" (K from 1) to that folder's error log and prints "done"; it ends with its
// input.
//
//   error_log_writer <id> <lines>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/init.h>

#include "core/error_log.h"
#include "core/paths.h"
#include "core/wx_text.h"

namespace {

void Report(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: error_log_writer <id> <lines>\n", stderr);
        return 2;
    }
    wxInitializer toolkit;
    if (!toolkit.IsOk()) return 2;
    const std::string id = argv[1];
    const int lines = std::atoi(argv[2]);
    Report("ready");
    for (std::string folder;; folder.clear()) {
        int c;
        while ((c = std::getchar()) != EOF && c != '\n')
            if (c != '\r') folder += static_cast<char>(c);
        if (folder.empty()) break;
        SetAppDirectoryForTesting(U(folder));
        for (int k = 1; k <= lines; ++k) LogError(U("writer " + id + " line " + std::to_string(k)));
        Report("done");
    }
    return 0;
}
