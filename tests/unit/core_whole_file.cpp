// Reading a whole file of bounded size: the limits, and which step a failure names.
#include <string>

#include <gtest/gtest.h>

#include "core/whole_file.h"
#include "temp_dir.h"

namespace {

TEST(CoreWholeFile, ReadsFilesUpToTheLimitAndNamesTheFailedStep) {
    TempDir dir;
    const std::string bytes = "{\"rules\": []}\n\xE4\xB8\xAD";
    ASSERT_TRUE(WriteWholeFile(dir.File("ok.json"), bytes).Ok());
    const Result<std::string> read = ReadWholeFile(dir.File("ok.json"), bytes.size());
    ASSERT_TRUE(read.Ok()) << read.ErrorText();
    EXPECT_EQ(read.Value(), bytes);

    EXPECT_EQ(ReadWholeFile(dir.File("ok.json"), bytes.size() - 1).ErrorText(), "size");
    ASSERT_TRUE(WriteWholeFile(dir.File("empty.json"), "").Ok());
    EXPECT_EQ(ReadWholeFile(dir.File("empty.json"), 100).ErrorText(), "size");
    EXPECT_EQ(ReadWholeFile(dir.File("missing.json"), 100).ErrorText(), "open");
    EXPECT_EQ(ReadWholeFile(dir.Path(), 100).ErrorText(), "open");  // a folder
}

}  // namespace
