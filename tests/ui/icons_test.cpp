// Every picture the program loads exists, has the size asked for and shows
// something, whether it comes from the stock art or from the program's own
// drawing.
#include <gtest/gtest.h>

#include <vector>

#include <wx/image.h>

#include "ui/icons.h"
#include "frame/ribbonlayout.h"

namespace {

// Pixels that are not (nearly) transparent.
int VisiblePixels(const wxBitmap& bitmap)
{
    // Converts first so that alpha and mask can be read per pixel the same way for stock art and
    // drawn pictures.
    const wxImage image = bitmap.ConvertToImage();
    // Without alpha or mask every pixel is opaque, so the whole area counts.
    if (!image.HasAlpha() && !image.HasMask())
        return image.GetWidth() * image.GetHeight();
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            // IsTransparent with threshold 32 treats a pixel as clear when it is masked or its
            // alpha is below 32.
            if (!image.IsTransparent(x, y, 32))
                ++count;
        }
    }
    return count;
}

void ExpectPicture(const wxBitmap& bitmap, int size)
{
    ASSERT_TRUE(bitmap.IsOk());
    EXPECT_EQ(bitmap.GetWidth(), size);
    EXPECT_EQ(bitmap.GetHeight(), size);
    // A picture must show at least a twentieth of its area: 256 / 20 gives 12 pixels at 16, and
    // 1024 / 20 gives 51 at 32.
    EXPECT_GE(VisiblePixels(bitmap), size * size / 20);
}

// Gathers the ribbon's commands plus the application menu's look entries and its about entry, so
// each menu picture is checked too.
std::vector<int> CommandIds()
{
    std::vector<int> ids = GetRibbonCommandIds();
    for (const SRibbonSubItem& look : GetApplicationMenuLayout().looks)
        ids.push_back(look.id);
    ids.push_back(GetApplicationMenuLayout().about.id);
    return ids;
}

TEST(IconsTest, EveryProgramIconShowsAPicture)
{
    // The count is pinned so that an id added to or dropped from the list fails here.
    ASSERT_EQ(GetProgramIconIds().size(), 19u);
    for (EProgramIcon id : GetProgramIconIds()) {
        for (int size : {16, 32}) {
            SCOPED_TRACE(testing::Message() << id << " at " << size);
            ExpectPicture(LoadProgramIcon(id, size), size);
            ExpectPicture(DrawProgramIcon(id, size), size);
        }
    }
    // Called without a size, the picture is expected at 16 pixels.
    ExpectPicture(LoadProgramIcon(kIconNone), 16);
}

TEST(IconsTest, EveryRibbonCommandShowsAPicture)
{
    for (int id : CommandIds()) {
        for (int size : {16, 32}) {
            SCOPED_TRACE(testing::Message() << id << " at " << size);
            ExpectPicture(LoadCommandIcon(id, size), size);
            ExpectPicture(DrawCommandIcon(id, size), size);
        }
    }
}

TEST(IconsTest, DrawnPicturesHaveATransparentBackground)
{
    // The play triangle: corners clear, the middle solid green.
    const wxImage play = DrawProgramIcon(kIconPlay, 32).ConvertToImage();
    ASSERT_TRUE(play.HasAlpha());
    // On the 32-pixel image, two top corners must be fully clear, and the point (14, 16) must be
    // opaque, with green above red by more than 60.
    EXPECT_EQ(play.GetAlpha(0, 0), 0);
    EXPECT_EQ(play.GetAlpha(31, 0), 0);
    EXPECT_EQ(play.GetAlpha(14, 16), 255);
    EXPECT_GT(play.GetGreen(14, 16), play.GetRed(14, 16) + 60);
}

TEST(IconsTest, PicturesAreCachedPerIdAndSize)
{
    // IsSameAs compares shared bitmap data, so a match means the cached picture came back, not a
    // new drawing.
    EXPECT_TRUE(LoadProgramIcon(kIconError, 16).IsSameAs(LoadProgramIcon(kIconError, 16)));
    EXPECT_FALSE(LoadProgramIcon(kIconError, 16).IsSameAs(LoadProgramIcon(kIconError, 32)));
    // The same number taken as a command id gives a different picture than as a program icon.
    EXPECT_FALSE(LoadCommandIcon(kIconError, 16).IsSameAs(LoadProgramIcon(kIconError, 16)));
}

} // namespace
