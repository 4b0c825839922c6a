// Kills a writing process at random moments (after a random number of reported writes), fifty times on one database: after every kill the
// file opens, passes the integrity check and holds every write that was reported as done.
#include <gtest/gtest.h>

#ifndef _WIN32

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "store/database.h"
#include "store_fixture.h"

namespace {

struct KillRound {
    std::vector<std::string> lines;  // complete lines the writer printed
    bool landedWhileWriting = false; // killed by SIGKILL after it had reported a write
};

// Starts the writer, waits until it has reported `writesBeforeKill` writes, lets it run on for
// `jitter` more (so the kill falls anywhere inside the next write), kills it and reads what it
// printed. Waiting for reports rather than for a time keeps a busy machine from killing the writer
// before it wrote anything.
KillRound RunAndKill(const std::string& database, int round, size_t writesBeforeKill, std::chrono::microseconds jitter) {
    KillRound result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return result;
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
    bool killed = false;
    size_t linesSeen = 0;
    for (;;) {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        if (n <= 0) break;  // the writer is gone and everything it printed has been read
        output.append(buffer, static_cast<size_t>(n));
        linesSeen += static_cast<size_t>(std::count(buffer, buffer + n, '\n'));
        if (!killed && linesSeen >= writesBeforeKill) {
            std::this_thread::sleep_for(jitter);
            kill(pid, SIGKILL);
            killed = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool bySigkill = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    EXPECT_TRUE(bySigkill) << "the writer ended on its own (status " << status << "); is it built?";

    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        result.lines.push_back(output.substr(start, end - start));
    // a line cut short by the kill has no line feed and is not counted
    result.landedWhileWriting = killed && bySigkill && !result.lines.empty();
    return result;
}

// The random seed comes from ZENDRIK_TEST_SEED when set, so a failing run can be replayed.
uint32_t TestSeed() {
    if (const char* text = std::getenv("ZENDRIK_TEST_SEED"); text && *text)
        return static_cast<uint32_t>(std::strtoul(text, nullptr, 10));
    return std::random_device{}();
}

}  // namespace

TEST(StoreCrash, EveryReportedWriteSurvivesSigkill) {
    TempDir dir;
    const std::string path = dir.FileUtf8("launcher.db");
    const uint32_t seed = TestSeed();
    std::printf("seed %u (replay with ZENDRIK_TEST_SEED=%u)\n", seed, seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<size_t> writesBeforeKill(1, 40);
    std::uniform_int_distribution<int> jitterUs(0, 3000);

    std::map<std::string, int64_t> apps;        // target -> id
    std::map<int, std::string> noteVersions;    // version -> content
    std::set<std::string> runs;                 // error tokens, in writing order
    size_t reported = 0;
    int landed = 0;
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const size_t writes = writesBeforeKill(random);
        const KillRound killRound = RunAndKill(path, round, writes, std::chrono::microseconds(jitterUs(random)));
        if (killRound.landedWhileWriting) ++landed;
        for (const std::string& line : killRound.lines) {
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
    // Every kill must have landed while writing, not before the first write.
    EXPECT_EQ(landed, 50);
    std::printf("%zu reported writes over %d kills while writing: %zu apps, %zu note versions, %zu runs\n", reported,
                landed, apps.size(), noteVersions.size(), runs.size());
}

#else

TEST(StoreCrash, EveryReportedWriteSurvivesSigkill) { GTEST_SKIP() << "needs fork and SIGKILL"; }

#endif
