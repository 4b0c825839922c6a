// Where the program's choosers open: in the folder the caller names, else where the platform
// chooses, told the folder of the last file chosen in this run.
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "fake_platform/fake_chooser_folder.h"
#include "ui/kit/file_chooser.h"

TEST(KitFileChooser, AChooserWithoutAFolderOpensWhereThePlatformSaysAndLearnsTheLastOneChosen) {
    fake_platform::StartFolder() = {};
    fake_platform::StartFolder().answer = "/home/user/Documents";
    const wxString chosenFile = wxFileName("/data/exports", "rules.json").GetFullPath();
    std::vector<FileChooserRequest> seen;
    std::vector<std::optional<wxString>> answers = {chosenFile, std::nullopt, std::nullopt};
    SetFileChooserAnswerForTesting([&](const FileChooserRequest& request) -> std::optional<wxString> {
        seen.push_back(request);
        return answers[seen.size() - 1];
    });
    const FileChooserRequest empty{"导出自动化规则", wxString(), "rules.json", "*", wxFD_SAVE};
    EXPECT_EQ(ChooseFile(nullptr, empty), chosenFile);
    EXPECT_FALSE(ChooseFile(nullptr, empty).has_value());
    const wxString named = wxFileName::DirName("/apps/old").GetPath();
    EXPECT_FALSE(ChooseFile(nullptr, {"重新定位文件", named, "a.exe", "*", wxFD_OPEN}).has_value());
    SetFileChooserAnswerForTesting({});

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].folder, "/home/user/Documents");
    EXPECT_EQ(seen[1].folder, "/home/user/Documents");
    EXPECT_EQ(seen[2].folder, named) << "a folder the caller names is kept";
    // Asked twice: before anything was chosen, then with the folder of the file chosen.
    const std::vector<std::string> asked = {"", wxFileName(chosenFile).GetPath(wxPATH_GET_VOLUME).utf8_string()};
    EXPECT_EQ(fake_platform::StartFolder().lastUsedAsked, asked);
}
