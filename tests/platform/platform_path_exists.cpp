// The direct file-or-folder check on the real disk, beside the toolkit's two checks it stands in
// for: both give every answer of the table.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "platform/path_exists.h"
#include "temp_dir.h"

namespace {

// Builds a file and a folder with Chinese names in a temporary folder, then asks
// platform::FileOrFolderExists and the toolkit's checks about each path of a table. Both have to
// give the row's answer, so a failure shows which side differs. Rows whose answer depends on the
// system are added before the loop runs. Paths stay UTF-8 strings and pass through std::u8string
// only to make the files, since Windows would read a plain std::string in its ANSI code page.
std::filesystem::path Native(const std::string& utf8) { return std::u8string(utf8.begin(), utf8.end()); }

TEST(PathExists, AnswersAsTheToolkitsFileAndFolderChecks) {
    TempDir dir;
    const std::string sep(1, static_cast<char>(wxFILE_SEP_PATH));
    const std::string file = dir.FileUtf8("应用.exe");
    const std::string folder = dir.FileUtf8("文件夹");
    std::ofstream(Native(file), std::ios::binary) << "x";
    std::filesystem::create_directory(Native(folder));

    struct Case {
        std::string path;
        bool exists;
    };
    std::vector<Case> cases = {
        {file, true},
        {folder, true},
        {folder + sep, true},
        {folder + sep + sep, true},
        {folder + "/", true},
        {dir.FileUtf8("没有.exe"), false},
        {dir.FileUtf8("没有") + sep, false},
        {"", false},
    };
#ifdef _WIN32
    const std::string root = dir.PathUtf8().substr(0, 3);  // "C:\"
    cases.push_back({file + sep, false});
    cases.push_back({root, true});
    cases.push_back({"\\", true});
#else
    const std::string link = dir.FileUtf8("link"), dangling = dir.FileUtf8("dangling");
    std::filesystem::create_symlink(Native(file), Native(link));
    std::filesystem::create_symlink(Native(dir.FileUtf8("没有.exe")), Native(dangling));
    // The systems differ here: a plain file with a separator after it counts as existing, though a
    // bare stat of that path would fail with ENOTDIR.
    cases.push_back({file + sep, true});
    cases.push_back({link, true});
    cases.push_back({dangling, false});
    cases.push_back({"/dev/null", false});  // a device is neither
    cases.push_back({"/", true});
#endif
    for (const Case& c : cases) {
        const wxString name = wxString::FromUTF8(c.path);
        const bool toolkit = !name.empty() && (wxFileExists(name) || wxDirExists(name));
        EXPECT_EQ(platform::FileOrFolderExists(c.path), c.exists) << c.path;
        EXPECT_EQ(toolkit, c.exists) << c.path;
    }
}

}  // namespace
