/*
 * Checks where the program keeps its data files and how its error log behaves: the form of an
 * entry, rotation at a size bound, silence on failure, and many processes writing together. The
 * tests first set up a ScopedAppDirectory, which the path functions then lead into, so the real
 * program folder stays out of it. They then call LogError and compare the raw bytes of the log and
 * of its ".old" neighbour. The last test leaves the logging to child processes, driven over pipes:
 * a line with the folder sets them off, and "done" comes back.
 */
#include "core/error_log.h"

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "child_process.h"
#include "core/paths.h"
#include "core/wx_text.h"
#include "piped_child.h"
#include "temp_dir.h"

namespace {

// Binary mode keeps a carriage return visible. A file that cannot be opened gives an empty string,
// so to the tests a missing ".old" looks the same as an empty one.
std::string ReadBytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty()) file.Read(bytes.data(), bytes.size());
    return bytes;
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves just this helper: the
// calling test records the failure and runs on.
void WriteBytes(const wxString& path, const std::string& bytes) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

// Date, time and two spaces: 10 + 1 + 8 + 2 = 21 characters. It checks the shape, not whether the
// time is right.
const std::regex kEntry(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )");

TEST(Paths, AllLiveInTheDataFolderBesideTheProgram) {
    ScopedAppDirectory app;
    const wxString sep = wxFileName::GetPathSeparator();
    const wxString data = app.Dir().Path() + sep + "data";
    EXPECT_EQ(AppDirectory(), app.Dir().Path());
    EXPECT_EQ(DataDirectory(), data);
    EXPECT_EQ(DatabasePath(), data + sep + "launcher.db");
    EXPECT_EQ(BackupDirectory(), data + sep + "backups");
    EXPECT_EQ(LogDirectory(), data + sep + "logs");
    EXPECT_EQ(ErrorLogPath(), data + sep + "logs" + sep + "error.log");
    EXPECT_EQ(PendingRestorePath(), data + sep + "launcher.db.pending-restore");
    EXPECT_FALSE(wxDirExists(DataDirectory()));  // computing a path creates nothing
}

TEST(ErrorLog, FirstEntryCreatesTheLogWithOneTimestampedLine) {
    ScopedAppDirectory app;
    LogError(U("无法打开数据库：disk I/O error"));
    const std::string log = ReadBytes(ErrorLogPath());
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, kEntry)) << log;
    // regex_search would also accept a prefix further in, so the position pins it to the first
    // byte. A UTF-8 byte order mark would move it to 3.
    EXPECT_EQ(m.position(0), 0);
    EXPECT_EQ(log.substr(m.length(0)), "无法打开数据库：disk I/O error\n");
}

TEST(ErrorLog, LineBreaksInAMessageAreWrittenAsTheyAre) {
    ScopedAppDirectory app;
    LogError("first\nsecond");
    LogError("third");
    const std::string log = ReadBytes(ErrorLogPath());
    // In a raw string \n reaches the regex as an escape for one line feed. The break inside a
    // message gets no timestamp of its own, so two entries make three lines here.
    const std::regex whole(
        R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )first\nsecond\n(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )third\n$)");
    EXPECT_TRUE(std::regex_match(log, whole)) << log;
    // A log opened in text mode on Windows would hold \r\n.
    EXPECT_EQ(log.find('\r'), std::string::npos);
}

TEST(ErrorLog, RotatesOnlyOnceLargerThanOneMebibyte) {
    ScopedAppDirectory app;
    // The test writes the log before LogError has run, so it must make the folder itself, along
    // with the missing data folder above it.
    wxFileName::Mkdir(LogDirectory(), 0777, wxPATH_MKDIR_FULL);
    const wxString old = ErrorLogPath() + ".old";
    WriteBytes(old, "previous old log\n");
    WriteBytes(ErrorLogPath(), std::string(1048576, 'x'));

    LogError("appended");  // exactly 1048576 bytes: not rotated
    const std::string grown = ReadBytes(ErrorLogPath());
    ASSERT_GT(grown.size(), 1048576u);
    // Searching from offset 1048576 proves the entry was added behind the old content. The two
    // leading spaces are the end of its timestamp prefix.
    EXPECT_NE(grown.find("  appended\n", 1048576), std::string::npos);
    EXPECT_EQ(ReadBytes(old), "previous old log\n");

    LogError("fresh");  // now larger: moved aside, replacing the previous old log
    EXPECT_EQ(ReadBytes(old), grown);
    const std::string log = ReadBytes(ErrorLogPath());
    EXPECT_TRUE(std::regex_match(log, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  fresh\n)"))) << log;
}

// Counts whatever reaches the toolkit's log, to prove a failing log stays silent.
class CountingLog : public wxLog {
public:
    int count = 0;

protected:
    // Taking the record here, before wxLog formats it, counts a message without showing it.
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

TEST(ErrorLog, FailureIsSwallowedSilently) {
    ScopedAppDirectory app;
    wxFileName::Mkdir(DataDirectory(), 0777, wxPATH_MKDIR_FULL);
    // A plain file holding the folder's name stops the log from being made, even for a user whom
    // missing permissions would not hold back.
    WriteBytes(LogDirectory(), "a file where the folder should be");

    CountingLog* counter = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(counter);
    LogError("lost");
    // Must run while the counter is still the active target, or messages wxLog has held back would
    // go to the former one and escape the count.
    wxLog::FlushActive();
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(counter->count, 0);
    delete counter;
    EXPECT_EQ(ReadBytes(LogDirectory()), "a file where the folder should be");
}

// Many processes log at once, as a dozen hidden starts beside a stopped instance do: into a new
// folder (the first entries make the file) and onto a log just over the bound (each of them would
// rotate it). Every entry arrives once and whole, and the rotation loses nothing: the full log
// becomes the old one as it was. The writers are let go together on each folder, many times over,
// as a lost entry takes two of them at the same moment.
TEST(ErrorLog, ManyProcessesLoggingAtOnceLoseNoEntry) {
    constexpr int kWriters = 12;
    constexpr int kLines = 5;
#ifdef __WINDOWS__
    constexpr int kRounds = 15;  // a file operation under wine is a call to its server
#else
    constexpr int kRounds = 25;
#endif
    // Started once and reused for both kinds of folder, so the time a process takes to start does
    // not spread the writers apart in a round.
    std::vector<std::unique_ptr<PipedChild>> writers;
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(
            StartReady({TestProgramPath("error_log_writer").utf8_string(), std::to_string(i), std::to_string(kLines)}));
        ASSERT_TRUE(writers.back()) << "is error_log_writer built?";
    }
    std::string filler;
    // Stops at the first size above 1048576, so the next entry has to rotate the log. The running
    // number makes the lines differ, so a lost or moved piece shows in the comparison.
    for (int n = 0; filler.size() <= 1048576; ++n) filler += "2026-01-01 00:00:00  filler " + std::to_string(n) + "\n";
    const std::regex entry(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  writer (\d+) line (\d+))");
    for (const bool full : {false, true}) {
        int lost = 0;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE(std::string(full ? "onto a full log" : "into a new folder") + ", round " +
                         std::to_string(round));
            // A new folder each round keeps earlier entries out of the count. This process finds
            // the paths through it, while the writers learn the folder from the line sent below.
            ScopedAppDirectory program;
            if (full) {
                ASSERT_TRUE(wxFileName::Mkdir(LogDirectory(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
                WriteBytes(ErrorLogPath(), filler);
            }
            // Sending to the whole group before waiting for an answer is what makes the writers
            // overlap. In a single loop they would run one after another.
            for (auto& writer : writers) ASSERT_TRUE(writer->WriteLine(program.Dir().PathUtf8()));
            std::string line;
            // The files are read once each writer has answered, so no entry is still on its way.
            for (auto& writer : writers) ASSERT_TRUE(writer->ReadLine(line) && line == "done") << line;

            const std::string old = ReadBytes(ErrorLogPath() + ".old");
            if (full) {
                // Compared inside EXPECT_TRUE so that a failure prints the size and not a megabyte
                // of text.
                EXPECT_TRUE(old == filler) << "the full log was not kept whole: " << old.size() << " bytes";
            }
            std::map<std::string, int> seen;
            // In a new folder, entries that ended up in ".old" count too, so a needless rotation
            // is not mistaken for loss. For a full log, ".old" should be filler and is checked
            // above.
            std::istringstream lines(ReadBytes(ErrorLogPath()) + (full ? "" : old));
            for (std::string text; std::getline(lines, text);) {
                std::smatch m;
                // The whole line must match, so a torn entry or two run together are reported.
                if (std::regex_match(text, m, entry)) ++seen[m[1].str() + "/" + m[2].str()];
                else ADD_FAILURE() << "not an entry: " << text.substr(0, 80);
            }
            int missing = 0;
            for (int i = 0; i < kWriters; ++i)
                for (int k = 1; k <= kLines; ++k) {
                    // operator[] adds a zero for an entry that was not seen. Writers are numbered
                    // from 0, lines from 1.
                    const int count = seen[std::to_string(i) + "/" + std::to_string(k)];
                    if (count == 0) ++missing;
                    EXPECT_LE(count, 1) << "writer " << i << " line " << k;
                }
            EXPECT_EQ(missing, 0) << "of " << kWriters * kLines << " entries";
            lost += missing;
        }
        // Printed on success too. With 25 rounds the total is 25 * 12 * 5 = 1500 entries for each
        // kind of folder.
        std::printf("%s: %d of %d entries lost in %d rounds\n", full ? "onto a full log" : "into a new folder", lost,
                    kRounds * kWriters * kLines, kRounds);
    }
}

}  // namespace
