#include "core/error_log.h"

#include <regex>
#include <string>

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "core/paths.h"
#include "temp_dir.h"
#include "core/wx_text.h"

namespace {

std::string ReadBytes(const wxString& path) {
    wxFFile file(path, "rb");
    std::string bytes;
    if (!file.IsOpened()) return bytes;
    bytes.resize(static_cast<size_t>(file.Length()));
    if (!bytes.empty()) file.Read(bytes.data(), bytes.size());
    return bytes;
}

void WriteBytes(const wxString& path, const std::string& bytes) {
    wxFFile file(path, "wb");
    ASSERT_TRUE(file.IsOpened());
    file.Write(bytes.data(), bytes.size());
}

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
    EXPECT_EQ(m.position(0), 0);
    EXPECT_EQ(log.substr(m.length(0)), "无法打开数据库：disk I/O error\n");
}

TEST(ErrorLog, LineBreaksInAMessageAreWrittenAsTheyAre) {
    ScopedAppDirectory app;
    LogError("first\nsecond");
    LogError("third");
    const std::string log = ReadBytes(ErrorLogPath());
    const std::regex whole(R"(^(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )first\nsecond\n(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  )third\n$)");
    EXPECT_TRUE(std::regex_match(log, whole)) << log;
    EXPECT_EQ(log.find('\r'), std::string::npos);
}

TEST(ErrorLog, RotatesOnlyOnceLargerThanOneMebibyte) {
    ScopedAppDirectory app;
    wxFileName::Mkdir(LogDirectory(), 0777, wxPATH_MKDIR_FULL);
    const wxString old = ErrorLogPath() + ".old";
    WriteBytes(old, "previous old log\n");
    WriteBytes(ErrorLogPath(), std::string(1048576, 'x'));

    LogError("appended");  // exactly 1048576 bytes: not rotated
    const std::string grown = ReadBytes(ErrorLogPath());
    ASSERT_GT(grown.size(), 1048576u);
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
    void DoLogRecord(wxLogLevel, const wxString&, const wxLogRecordInfo&) override { ++count; }
};

TEST(ErrorLog, FailureIsSwallowedSilently) {
    ScopedAppDirectory app;
    wxFileName::Mkdir(DataDirectory(), 0777, wxPATH_MKDIR_FULL);
    WriteBytes(LogDirectory(), "a file where the folder should be");

    CountingLog* counter = new CountingLog;
    wxLog* previous = wxLog::SetActiveTarget(counter);
    LogError("lost");
    wxLog::FlushActive();
    wxLog::SetActiveTarget(previous);
    EXPECT_EQ(counter->count, 0);
    delete counter;
    EXPECT_EQ(ReadBytes(LogDirectory()), "a file where the folder should be");
}

}  // namespace
