// The real disk flushes: a copy and its folder can be flushed, a missing file can't.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/file_sync.h"
#include "temp_dir.h"

namespace {

TEST(FileSync, FlushesExistingFilesAndFolders) {
    TempDir dir;
    const std::string file = dir.FileUtf8("备份.db.tmp");
    std::ofstream(std::filesystem::path(std::u8string(file.begin(), file.end())), std::ios::binary) << "copy";
    EXPECT_TRUE(platform::FlushFileToDisk(file));
    EXPECT_TRUE(platform::FlushFolderToDisk(dir.PathUtf8()));
    EXPECT_FALSE(platform::FlushFileToDisk(dir.FileUtf8("missing.db")));
}

}  // namespace
