// Kills a writing process at random moments, fifty times on one database: after every kill the
// file opens, passes the integrity check and holds every write that was reported as done.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "store/database.h"
#include "store_fixture.h"

namespace {

// Runs the writer for about the given time, kills it and returns the complete lines it printed.
std::vector<std::string> RunAndKill(const std::string& database, int round, std::chrono::milliseconds life) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const std::string helper = std::string(ZENDRIK_TEST_BIN_DIR) + "/store_crash_writer";
    const std::string roundText = std::to_string(round);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(helper.c_str(), helper.c_str(), database.c_str(), roundText.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);

    std::string output;
    char buffer[65536];
    const auto deadline = std::chrono::steady_clock::now() + life;
    bool killed = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (!killed && left <= 0) {
            kill(pid, SIGKILL);
            killed = true;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        poll(&fd, 1, killed ? 1000 : static_cast<int>(std::max<long long>(left, 0)));
        if (!(fd.revents & (POLLIN | POLLHUP))) continue;
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the writer is gone and everything it printed has been read
        output.append(buffer, static_cast<size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer ended on its own (status " << status << "); is it built?";

    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    return lines;  // a line cut short by the kill has no line feed and is not counted
}

}  // namespace

TEST(StoreCrash, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> lifeMs(5, 150);

    std::map<std::string, int64_t> apps;        // target -> id
    std::map<int, std::string> noteVersions;    // version -> content
    std::set<std::string> runs;                 // error tokens, in writing order
    size_t reported = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        for (const std::string& line : RunAndKill(path, round, std::chrono::milliseconds(lifeMs(random)))) {
            std::istringstream in(line);
            std::string kind, a, b;
            in >> kind >> a >> b;
            if (kind == "app") apps[b] = std::stoll(a);
            if (kind == "note") noteVersions[std::stoi(a)] = b;
            if (kind == "run") runs.insert(a);
            ++reported;
        }

        Database db;
        std::string error;
        ASSERT_TRUE(db.Open(path, error)) << error;
        ASSERT_EQ(db.IntegrityCheck().Value(), "ok");

        std::map<std::string, int64_t> storedApps;
        for (const auto& row : QueryRows(db.Handle(), "SELECT target, id FROM apps;")) storedApps[row[0]] = std::stoll(row[1]);
        for (const auto& [target, id] : apps) {
            ASSERT_TRUE(storedApps.count(target)) << target;
            EXPECT_EQ(storedApps[target], id) << target;
        }

        std::map<int, std::string> storedVersions;
        for (const auto& row : QueryRows(db.Handle(), "SELECT version, content FROM note_history;"))
            storedVersions[std::stoi(row[0])] = row[1];
        for (const auto& [version, content] : noteVersions) EXPECT_EQ(storedVersions[version], content);

        // Runs beyond the newest 100 are trimmed on purpose: every reported run that is not
        // older than the oldest one kept must be there, and trimming implies a full history.
        std::set<std::string> storedRuns;
        for (const auto& row : QueryRows(db.Handle(), "SELECT error FROM automation_run_history;")) storedRuns.insert(row[0]);
        if (!runs.empty()) {
            ASSERT_FALSE(storedRuns.empty());
            for (const std::string& token : runs) {
                if (token >= *storedRuns.begin()) {
                    EXPECT_TRUE(storedRuns.count(token)) << token;
                } else {
                    EXPECT_EQ(storedRuns.size(), 100u);
                }
            }
        }
    }
    // The kills must have landed while writing, not only before the first write.
    EXPECT_GT(reported, 500u);
    std::printf("%zu reported writes over 50 kills: %zu apps, %zu note versions, %zu runs\n", reported, apps.size(),
                noteVersions.size(), runs.size());
}

#else

TEST(StoreCrash, EveryReportedWriteSurvivesSigkill) { GTEST_SKIP() << "needs fork and SIGKILL"; }

#endif
