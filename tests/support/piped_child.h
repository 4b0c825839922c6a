// Another program run by a test with its standard input and output on pipes: the test writes it
// lines and reads the lines it prints, without an event loop (both builds).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PipedChild {
public:
    // argv in UTF-8; the first is the program's path.
    explicit PipedChild(const std::vector<std::string>& argv);
    ~PipedChild();  // closes its input and waits until it ends
    PipedChild(const PipedChild&) = delete;
    PipedChild& operator=(const PipedChild&) = delete;

    bool Started() const { return started_; }
    bool WriteLine(const std::string& line);
    // Waits for the next line it prints (without the line end); false once its output ended.
    bool ReadLine(std::string& line);
    // Its input ends: a program that reads until then goes on.
    void CloseInput();
    // Waits until it ended; its exit code (-1 when it never started).
    int Wait();

private:
    bool started_ = false;
    bool waited_ = false;
    int exitCode_ = -1;
    std::string pending_;  // read but not yet returned
    intptr_t process_ = -1;
    intptr_t input_ = -1;   // the writing end of its standard input
    intptr_t output_ = -1;  // the reading end of its standard output
};

// A start_services process that said it is ready; null when none came up. Wine on a loaded
// machine now and then fails to start a program at all (it ends at once, printing nothing): that
// start is tried again.
std::unique_ptr<PipedChild> StartReady(const std::vector<std::string>& argv);
