// Where a chooser given no folder opens: never the folder the program was started from. Windows
// leaves it to the system; Linux takes the last folder chosen, else the documents folder or home.
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "platform/chooser_folder.h"
#include "temp_dir.h"

TEST(PlatformChooserFolder, ANewChooserOpensInTheLastFolderOrWhereTheSystemChoosesNeverTheStartFolder) {
    TempDir started;
    TempDir last;
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(started.Path()));
#ifdef __WINDOWS__
    EXPECT_EQ(platform::ChooserStartFolder(last.PathUtf8()), "");
    EXPECT_EQ(platform::ChooserStartFolder(""), "");
#else
    EXPECT_EQ(platform::ChooserStartFolder(last.PathUtf8()), last.PathUtf8());
    for (const std::string& gone : {std::string(), last.PathUtf8() + "/gone"}) {
        const std::string folder = platform::ChooserStartFolder(gone);
        EXPECT_NE(folder, started.PathUtf8());
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
        const char* home = std::getenv("HOME");
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(folder.rfind(home, 0), 0u) << folder << " is the home folder or in it";
    }
#endif
    wxSetWorkingDirectory(before);
}
