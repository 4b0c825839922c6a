// IconCache: one load per target and size, the bitmap at the size asked, one rescaled bitmap for
// the targets that show the same picture, forgetting one target or all of them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/image.h>

#include "ui/main/icon_cache.h"

namespace {

// A 32 by 32 icon of one colour, or an invalid one for a target named "none".
wxIcon SolidIcon(const wxColour& colour) {
    wxImage image(32, 32);
    image.SetRGB(wxRect(0, 0, 32, 32), colour.Red(), colour.Green(), colour.Blue());
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image));
    return icon;
}

class IconCacheTest : public ::testing::Test {
protected:
    IconCache cache{[this](const wxString& path) {
        loads.push_back(path.utf8_string());
        if (path == "none") return wxIcon();
        return SolidIcon(path.StartsWith("red") ? *wxRED : path == "almost blue" ? wxColour(0, 0, 254) : *wxBLUE);
    }};
    std::vector<std::string> loads;
};

}  // namespace

TEST_F(IconCacheTest, LoadsEachTargetAndSizeOnceAtTheSizeAsked) {
    const wxBitmap& red48 = cache.Icon("red", 48);
    EXPECT_EQ(red48.GetSize(), wxSize(48, 48));
    EXPECT_EQ(wxColour(red48.ConvertToImage().GetRed(24, 24), 0, 0), wxColour(255, 0, 0));
    EXPECT_EQ(cache.Icon("red", 48).GetSize(), wxSize(48, 48));
    EXPECT_EQ(cache.Icon("red", 32).GetSize(), wxSize(32, 32));
    cache.Icon("blue", 48);
    cache.Icon("red", 32);
    EXPECT_EQ(loads, (std::vector<std::string>{"red", "red", "blue"}));
    EXPECT_EQ(cache.Count(), 3u);

    // No icon at all: a transparent square of the size, also loaded only once.
    const wxImage none = cache.Icon("none", 40).ConvertToImage();
    EXPECT_EQ(none.GetSize(), wxSize(40, 40));
    ASSERT_TRUE(none.HasAlpha());
    EXPECT_EQ(none.GetAlpha(20, 20), 0);
    cache.Icon("none", 40);
    EXPECT_EQ(loads.size(), 4u);
}

TEST_F(IconCacheTest, TargetsWithTheSamePictureShareOneBitmapPerSize) {
    const wxBitmap red = cache.Icon("red", 48);
    EXPECT_TRUE(cache.Icon("red too", 48).IsSameAs(red));
    const wxBitmap blue = cache.Icon("blue", 48);
    const wxBitmap almost = cache.Icon("almost blue", 48);  // one value apart: a picture of its own
    EXPECT_FALSE(blue.IsSameAs(red));
    EXPECT_FALSE(almost.IsSameAs(blue));
    EXPECT_EQ(almost.ConvertToImage().GetBlue(24, 24), 254);
    EXPECT_EQ(blue.ConvertToImage().GetBlue(24, 24), 255);
    const wxBitmap red40 = cache.Icon("red too", 40);  // another size: rescaled again
    EXPECT_EQ(red40.GetSize(), wxSize(40, 40));
    EXPECT_FALSE(red40.IsSameAs(red));
    EXPECT_EQ(loads.size(), 5u);  // still one load per target and size
}

TEST_F(IconCacheTest, ForgettingATargetReloadsItAloneAndClearReloadsAll) {
    cache.Icon("red", 48);
    cache.Icon("red", 32);
    cache.Icon("blue", 48);
    cache.Icon("redder", 48);  // shares a prefix: must survive forgetting "red"
    loads.clear();

    cache.Forget("red");
    EXPECT_EQ(cache.Count(), 2u);
    cache.Icon("red", 48);
    cache.Icon("blue", 48);
    cache.Icon("redder", 48);
    EXPECT_EQ(loads, std::vector<std::string>{"red"});

    cache.Clear();
    EXPECT_EQ(cache.Count(), 0u);
    cache.Icon("blue", 48);
    EXPECT_EQ(loads, (std::vector<std::string>{"red", "blue"}));
}
