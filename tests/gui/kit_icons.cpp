// The program icon (the system's or the drawn logo) and tile file icons.
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/image.h>

#include <vector>

#include "core/wx_text.h"
#include "fake_platform/fake_file_icon.h"
#include "ui/kit/icon_geometry.h"
#include "ui/kit/icons.h"
#include "ui/kit/theme.h"
#include "window_capture.h"

namespace {

wxImage ToImage(const wxIcon& icon) {
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    return bitmap.ConvertToImage();
}

class KitIcons : public ::testing::Test {
protected:
    void SetUp() override {
        fake_platform::FileIcons().Reset();
        // The fake stands in for the system's program icon: a solid blue square of the asked size.
        fake_platform::FileIcons().programIcon = [](int size) { return fake_platform::SolidIcon(size, 37, 99, 235); };
    }
    void TearDown() override {
        SetAppIconResourceMissingForTesting(false);
        fake_platform::FileIcons().Reset();
    }
};

TEST_F(KitIcons, ProgramIconAtEachSizeAndThirtyTwoForNoSize) {
    for (int size : {0, -5}) {
        const wxIcon icon = GetAppIcon(size);
        ASSERT_TRUE(icon.IsOk());
        EXPECT_EQ(icon.GetWidth(), 32);
        EXPECT_EQ(icon.GetHeight(), 32);
    }
    EXPECT_EQ(GetAppIcon(64).GetWidth(), 64);
    EXPECT_EQ(GetAppIcon(50).GetWidth(), 50);  // between the stored sizes: rescaled

    const wxIconBundle bundle = BuildAppIconBundle();
    ASSERT_EQ(bundle.GetIconCount(), 10u);
    EXPECT_EQ(bundle.GetIconByIndex(0).GetWidth(), 16);
    EXPECT_EQ(bundle.GetIconByIndex(9).GetWidth(), 256);
    // The artwork is the blue square: its middle column between the cells is accent-blue-ish.
    const wxImage art = ToImage(GetAppIcon(64));
    EXPECT_GT(art.GetBlue(32, 5), 180);
    EXPECT_LT(art.GetRed(32, 5), 120);
}

TEST_F(KitIcons, TheIconForAScaledDisplayIsTheResourcesPictureAtItsPixels) {
    // The about box's 64 DIP icon: on a display above 100 % the toolkit shows the bundle's picture
    // for that scale, which must come from the resource at those pixels, not a stretched 64.
    const struct {
        double scale;
        std::vector<int> asked;
        int width;
    } cases[] = {{1, {64}, 64}, {1.25, {64, 80}, 80}, {1.5, {64, 96}, 96}, {2, {64, 128}, 128}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        fake_platform::FileIcons().programIconSizes.clear();
        const wxBitmapBundle bundle = AppIconBundle(64, c.scale);
        EXPECT_EQ(fake_platform::FileIcons().programIconSizes, c.asked);
        EXPECT_EQ(bundle.GetDefaultSize(), wxSize(64, 64));
        EXPECT_EQ(bundle.GetPreferredBitmapSizeAtScale(c.scale), wxSize(c.width, c.width));
    }
}

TEST_F(KitIcons, WithoutTheResourceTheLogoIsDrawn) {
    SetAppIconResourceMissingForTesting(true);
    const wxIconBundle bundle = BuildAppIconBundle();
    ASSERT_EQ(bundle.GetIconCount(), 1u);
    EXPECT_EQ(bundle.GetIconByIndex(0).GetWidth(), 32);

    const wxIcon icon = GetAppIcon(64);
    ASSERT_EQ(icon.GetWidth(), 64);
    const wxImage image = ToImage(icon);
    const FallbackIconGeometry g = ComputeFallbackIconGeometry(64);
    const int cellMiddle = g.offset + g.cell / 2;
    const int gapMiddle = g.offset + g.cell + g.gap / 2;
    EXPECT_PIXEL(image, cellMiddle, cellMiddle, *wxWHITE);
    EXPECT_PIXEL(image, cellMiddle + g.cell + g.gap, cellMiddle + g.cell + g.gap, *wxWHITE);
    EXPECT_PIXEL(image, gapMiddle, cellMiddle, ThemeAccent);
    EXPECT_PIXEL(image, 32, g.inset + 2, ThemeAccent);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 0);  // outside the rounded corner
    EXPECT_EQ(image.GetAlpha(cellMiddle, cellMiddle), 255);

    EXPECT_EQ(DrawFallbackAppIcon(4).GetWidth(), 8);  // drawn at the 8 pixel minimum
}

TEST_F(KitIcons, FileIconsComeFromTheShellOrArePlaceholders) {
    auto& fake = fake_platform::FileIcons();
    const wxImage placeholder = ToImage(MakePlaceholderFileIcon());
    ASSERT_EQ(placeholder.GetWidth(), 32);

    // An empty path never reaches the shell.
    EXPECT_TRUE(ToImage(LoadFileIcon(wxString())).IsOk());
    EXPECT_TRUE(fake.shellIconPaths.empty());

    // The shell has nothing to say (a missing or undescribable path): the placeholder.
    const wxImage missing = ToImage(LoadFileIcon(U("/nowhere/\xE5\xB7\xA5\xE5\x85\xB7.exe")));
    ASSERT_EQ(fake.shellIconPaths.size(), 1u);
    EXPECT_EQ(fake.shellIconPaths[0], "/nowhere/\xE5\xB7\xA5\xE5\x85\xB7.exe");  // UTF-8 on the way
    for (wxPoint p : {wxPoint(4, 4), wxPoint(16, 16), wxPoint(27, 9)}) {
        EXPECT_EQ(guitest::ColourText(guitest::PixelAt(missing, p.x, p.y)),
                  guitest::ColourText(guitest::PixelAt(placeholder, p.x, p.y)));
    }

    // The shell's pixels are taken as they are.
    fake.shellIcon = [](const std::string&) { return fake_platform::SolidIcon(32, 200, 30, 40); };
    const wxImage shell = ToImage(LoadFileIcon("/usr/bin/tool"));
    ASSERT_EQ(shell.GetWidth(), 32);
    EXPECT_PIXEL(shell, 16, 16, wxColour(200, 30, 40));
}

TEST_F(KitIcons, DrawnPlaceholderIsAWhiteQuestionMarkOnGrey) {
    const wxImage image = ToImage(DrawPlaceholderFileIcon());
    ASSERT_EQ(image.GetWidth(), 32);
    const wxColour grey(107, 114, 128);
    EXPECT_PIXEL(image, 1, 1, grey);
    EXPECT_PIXEL(image, 30, 30, grey);
    int white = 0;
    for (int y = 6; y < 26; ++y) {
        for (int x = 6; x < 26; ++x) white += guitest::ColourNear(guitest::PixelAt(image, x, y), *wxWHITE, 60);
    }
    EXPECT_GT(white, 15);  // the glyph sits in the middle
}

}  // namespace
