#include "piped_child.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#ifdef _WIN32

namespace {

std::wstring Wide(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// The arguments as one command line; no argument here ends in a backslash or holds a quote.
std::wstring CommandLine(const std::vector<std::string>& argv) {
    std::wstring line;
    for (const std::string& arg : argv) line += (line.empty() ? L"\"" : L" \"") + Wide(arg) + L"\"";
    return line;
}

void CloseIfOpen(intptr_t& handle) {
    if (handle == -1) return;
    CloseHandle(reinterpret_cast<HANDLE>(handle));
    handle = -1;
}

}  // namespace

PipedChild::PipedChild(const std::vector<std::string>& argv) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE inRead = nullptr, inWrite = nullptr, outRead = nullptr, outWrite = nullptr;
    if (!CreatePipe(&inRead, &inWrite, &inherit, 0)) return;
    if (!CreatePipe(&outRead, &outWrite, &inherit, 0)) {
        CloseHandle(inRead);
        CloseHandle(inWrite);
        return;
    }
    // Only the child's ends are inherited.
    SetHandleInformation(inWrite, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = inRead;
    startup.hStdOutput = outWrite;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info{};
    std::wstring command = CommandLine(argv);
    started_ = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info);
    CloseHandle(inRead);
    CloseHandle(outWrite);
    input_ = reinterpret_cast<intptr_t>(inWrite);
    output_ = reinterpret_cast<intptr_t>(outRead);
    if (!started_) return;
    CloseHandle(info.hThread);
    process_ = reinterpret_cast<intptr_t>(info.hProcess);
}

PipedChild::~PipedChild() {
    Wait();
    CloseIfOpen(output_);
}

bool PipedChild::WriteLine(const std::string& line) {
    if (input_ == -1) return false;
    const std::string text = line + "\n";
    DWORD written = 0;
    return WriteFile(reinterpret_cast<HANDLE>(input_), text.data(), static_cast<DWORD>(text.size()), &written,
                     nullptr) &&
           written == text.size();
}

bool PipedChild::ReadLine(std::string& line) {
    for (;;) {
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            line = pending_.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            pending_.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        DWORD n = 0;
        if (output_ == -1 || !ReadFile(reinterpret_cast<HANDLE>(output_), buffer, sizeof buffer, &n, nullptr) || n == 0)
            return false;
        pending_.append(buffer, n);
    }
}

void PipedChild::CloseInput() { CloseIfOpen(input_); }

int PipedChild::Wait() {
    CloseInput();
    if (process_ == -1 || waited_) return exitCode_;
    const HANDLE process = reinterpret_cast<HANDLE>(process_);
    WaitForSingleObject(process, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    exitCode_ = static_cast<int>(code);
    CloseIfOpen(process_);
    waited_ = true;
    return exitCode_;
}

#else

PipedChild::PipedChild(const std::vector<std::string>& argv) {
    // Closed on exec, so that children started side by side don't hold each other's pipes.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
        close(in[0]);
        close(in[1]);
        return;
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
    if (pid < 0) {
        CloseInput();
        return;
    }
    process_ = pid;
    started_ = true;
}

PipedChild::~PipedChild() {
    Wait();
    if (output_ != -1) close(static_cast<int>(output_));
}

bool PipedChild::WriteLine(const std::string& line) {
    if (input_ == -1) return false;
    const std::string text = line + "\n";
    return write(static_cast<int>(input_), text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

bool PipedChild::ReadLine(std::string& line) {
    for (;;) {
        if (const size_t end = pending_.find('\n'); end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        char buffer[4096];
        const ssize_t n = output_ == -1 ? 0 : read(static_cast<int>(output_), buffer, sizeof buffer);
        if (n <= 0) return false;
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

void PipedChild::CloseInput() {
    if (input_ == -1) return;
    close(static_cast<int>(input_));
    input_ = -1;
}

int PipedChild::Wait() {
    CloseInput();
    if (process_ == -1 || waited_) return exitCode_;
    int status = 0;
    waitpid(static_cast<pid_t>(process_), &status, 0);
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    waited_ = true;
    return exitCode_;
}

#endif

std::unique_ptr<PipedChild> StartReady(const std::vector<std::string>& argv) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        auto child = std::make_unique<PipedChild>(argv);
        std::string line;
        if (!child->Started()) return nullptr;
        if (child->ReadLine(line)) return line == "ready" ? std::move(child) : nullptr;
    }
    return nullptr;
}
