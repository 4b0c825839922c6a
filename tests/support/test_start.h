// The line a test program prints before anything else when ZENDRIK_ANNOUNCE_START is set:
// scripts/wine-run.sh looks for it to tell a program that wine could not start from one that ran
// and failed, and takes it out of the output again.
#pragma once

#include <cstdio>
#include <cstdlib>

inline void AnnounceTestStart() {
    const char* announce = std::getenv("ZENDRIK_ANNOUNCE_START");
    if (announce == nullptr || *announce == '\0') return;
    std::fputs("zendrik test program started\n", stdout);
    std::fflush(stdout);
}
