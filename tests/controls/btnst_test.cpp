// The self-drawn bitmap/icon/colour button: state colours, frames of the
// flat and the 3-D look, which image shows and where, the disabled look,
// colour offsets, clicks, check-box mode, addresses and images from res/.
#include <gtest/gtest.h>

#include <functional>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "controls/btnst.h"
#include "platform/file.h"
#include "core/quenlow.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

namespace {

// Before each paint the memory DC is cleared to this colour. A pixel the button leaves unpainted
// still shows it and fails any comparison with a colour the button uses.
constexpr COLORREF kSentinel = RGB(1, 2, 3);
// Colours with red, green and blue all different, so that a swapped
// conversion of 0x00BBGGRR shows.
constexpr COLORREF kBackHot = RGB(10, 200, 30);
constexpr COLORREF kBackNormal = RGB(200, 30, 10);
constexpr COLORREF kBackFocus = RGB(30, 10, 200);
// The two caption colours differ from all three background colours, so CountPixels on a painted
// caption cannot match background pixels by accident.
constexpr COLORREF kTextHot = RGB(250, 240, 20);
constexpr COLORREF kTextNormal = RGB(20, 120, 240);
// Each button is kSize by kSize, and so is the default paint bitmap. kSize - 1 is therefore the
// last row or column, and (20, 20) is the centre, away from every frame.
constexpr int kSize = 40;

// Packs the pixel's channels with RGB so the result compares directly with the COLORREF values
// given to the button. x and y must lie inside the image.
COLORREF At(const wxImage& image, int x, int y)
{
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Expected frame colours are read from the running system rather than written as numbers, so the
// tests follow whatever theme is active.
COLORREF System(wxSystemColour index)
{
    const wxColour c = wxSystemSettings::GetColour(index);
    return RGB(c.Red(), c.Green(), c.Blue());
}

// Counts exact matches only. Blended text edges do not count, which is why the caption tests ask
// for a count above zero rather than a fixed number.
int CountPixels(const wxImage& image, COLORREF colour)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += At(image, x, y) == colour ? 1 : 0;
    return count;
}

// A solid 24-bit bitmap with no alpha and no mask, so every pixel of the square is drawn as it is.
wxBitmap Square(int size, COLORREF colour)
{
    wxImage image(size, size);
    image.SetRGB(wxRect(0, 0, size, size), GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return wxBitmap(image, 24);
}

class ButtonSTTest : public testing::Test {
protected:
    // The frame is not shown here; only the tests that need screen positions, hovering or clicks
    // show it themselves.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "buttons", wxPoint(0, 0), wxSize(400, 300));
        m_host = new wxPanel(m_frame);
        m_button = MakeButton("");
    }
    void TearDown() override
    {
        // IconsFromTheResFolder changes the application folder, so it is put back before the next
        // test. Destroying the frame also takes the panel and every button made on it.
        theApp.m_strAppDir = m_savedAppDir;
        m_frame->Destroy();
    }

    // Every button gets the same five state colours so that tests can compare painted pixels
    // against the constants above. Distinct ids let the click handler pick out one button.
    CButtonST* MakeButton(const wxString& label, UINT style = CButtonST::kStylePush, int id = 1001)
    {
        auto* button = new CButtonST;
        EXPECT_TRUE(button->Create(m_host, id, label, wxPoint(10, 10), wxSize(kSize, kSize), style));
        button->SetColor(CButtonST::kColorBackHot, kBackHot);
        button->SetColor(CButtonST::kColorBackNormal, kBackNormal);
        button->SetColor(CButtonST::kColorBackFocus, kBackFocus);
        button->SetColor(CButtonST::kColorTextHot, kTextHot);
        button->SetColor(CButtonST::kColorTextNormal, kTextNormal);
        return button;
    }

    // DrawItem is called straight into an offscreen bitmap rather than through a window paint, so
    // the result does not depend on the frame being visible. state carries the item flags such as
    // kItemFocus or kItemSelected.
    wxImage Paint(CButtonST* button, UINT state, int width = kSize, int height = kSize)
    {
        wxBitmap bitmap(width, height, 24);
        {
            // The DC lives in its own block so it releases the bitmap before ConvertToImage reads
            // it.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(wxBrush(wxColour(GetRValue(kSentinel), GetGValue(kSentinel), GetBValue(kSentinel))));
            dc.Clear();
            button->DrawItem(dc, CRect(0, 0, width, height), state);
        }
        return bitmap.ConvertToImage();
    }

    // The pointer moves onto the button (the frame must be on the screen
    // for the button to find itself under the pointer).
    void Hover(CButtonST* button)
    {
        m_frame->Show();
        wxYield();
        // (5, 5) lies inside the 40 x 40 button, so the move counts as entering it.
        button->OnMouseMove(false, CPoint(5, 5));
        ASSERT_TRUE(button->IsHovered());
    }

    // Down and up land on the same inside point, which makes one click. Passing wxEVT_LEFT_DCLICK
    // as downType sends a double-click press instead.
    void Click(CButtonST* button, wxEventType downType = wxEVT_LEFT_DOWN)
    {
        wxMouseEvent down(downType);
        down.SetPosition(wxPoint(5, 5));
        button->GetEventHandler()->ProcessEvent(down);
        wxMouseEvent up(wxEVT_LEFT_UP);
        up.SetPosition(wxPoint(5, 5));
        button->GetEventHandler()->ProcessEvent(up);
    }

    // Captured when the fixture is built, before any test body changes the folder.
    CString m_savedAppDir = theApp.m_strAppDir;
    wxFrame* m_frame = nullptr;
    wxPanel* m_host = nullptr;
    CButtonST* m_button = nullptr;
};

// ---- Colours and frames ----

TEST_F(ButtonSTTest, BackgroundColourByState)
{
    const struct {
        const char* name;
        bool hover;
        UINT state;
        COLORREF background;
    } cases[] = {
        {"normal", false, 0, kBackNormal},
        {"focused", false, CButtonST::kItemFocus, kBackFocus},
        {"pressed", false, CButtonST::kItemSelected, kBackHot},
        {"pressed and focused", false, CButtonST::kItemSelected | CButtonST::kItemFocus, kBackHot},
        {"disabled", false, CButtonST::kItemDisabled, kBackNormal},
        {"pointed at", true, 0, kBackHot},
        {"pointed at and focused", true, CButtonST::kItemFocus, kBackHot},
    };
    // The hover state stays on the button from one case to the next, so each case that is not
    // pointed at calls OnMouseLeave first. A press or pointing wins over focus, and disabled falls
    // back to the normal colour.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hover)
            Hover(m_button);
        else
            m_button->OnMouseLeave();
        EXPECT_EQ(c.background, At(Paint(m_button, c.state), 20, 20));
    }
}

TEST_F(ButtonSTTest, FlatButtonShowsItsFrameOnlyWhilePointedAtOrPressed)
{
    const COLORREF light = System(wxSYS_COLOUR_BTNHIGHLIGHT);
    const COLORREF shadow = System(wxSYS_COLOUR_BTNSHADOW);

    // Not pointed at and not pressed, the flat button draws no frame, so even the corner pixels
    // carry the normal background.
    wxImage image = Paint(m_button, 0);
    EXPECT_EQ(kBackNormal, At(image, 0, 0));
    EXPECT_EQ(kBackNormal, At(image, kSize - 1, kSize - 1));

    Hover(m_button);
    image = Paint(m_button, 0);
    EXPECT_EQ(light, At(image, 0, 0));
    EXPECT_EQ(light, At(image, 0, kSize - 2));
    EXPECT_EQ(shadow, At(image, kSize - 1, kSize - 1));
    EXPECT_EQ(shadow, At(image, kSize - 1, 0)) << "the right edge takes the top corner";
    EXPECT_EQ(kBackHot, At(image, 1, 1));

    // Pressed: sunken, the colours change sides.
    image = Paint(m_button, CButtonST::kItemSelected);
    EXPECT_EQ(shadow, At(image, 0, 0));
    EXPECT_EQ(light, At(image, kSize - 1, kSize - 1));

    // Without the border, the hot background reaches the corner pixel. The border is switched back
    // on so that the leave check below sees the usual frame rules.
    m_button->SetDrawBorder(FALSE);
    EXPECT_EQ(kBackHot, At(Paint(m_button, 0), 0, 0));
    m_button->SetDrawBorder(TRUE);

    // Leaving (also straight onto another window) takes frame and colour away.
    m_button->OnMouseLeave();
    EXPECT_FALSE(m_button->IsHovered());
    image = Paint(m_button, 0);
    EXPECT_EQ(kBackNormal, At(image, 0, 0));
    EXPECT_EQ(kBackNormal, At(image, 20, 20));
}

TEST_F(ButtonSTTest, ThreeDimensionalLook)
{
    // In the 3-D look the frame is two pixels thick: highlight and dark shadow outside, 3-D light
    // and button shadow inside. The background therefore starts at (2, 2).
    m_button->SetFlat(FALSE);
    const int last = kSize - 1;
    wxImage image = Paint(m_button, 0);
    EXPECT_EQ(System(wxSYS_COLOUR_BTNHIGHLIGHT), At(image, 0, 0));
    EXPECT_EQ(System(wxSYS_COLOUR_3DLIGHT), At(image, 1, 1));
    EXPECT_EQ(System(wxSYS_COLOUR_3DDKSHADOW), At(image, last, last));
    EXPECT_EQ(System(wxSYS_COLOUR_BTNSHADOW), At(image, last - 1, last - 1));
    EXPECT_EQ(kBackNormal, At(image, 2, 2));

    // Focused: a black ring outside, the raised frame one pixel in.
    image = Paint(m_button, CButtonST::kItemFocus);
    EXPECT_EQ(RGB(0, 0, 0), At(image, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), At(image, last, last));
    EXPECT_EQ(System(wxSYS_COLOUR_BTNHIGHLIGHT), At(image, 1, 1));
    EXPECT_EQ(kBackFocus, At(image, 20, 20));

    // Pressed: a plain shadow-coloured ring.
    image = Paint(m_button, CButtonST::kItemSelected);
    EXPECT_EQ(System(wxSYS_COLOUR_BTNSHADOW), At(image, 0, 0));
    EXPECT_EQ(System(wxSYS_COLOUR_BTNSHADOW), At(image, last, last));
    EXPECT_EQ(kBackHot, At(image, 1, 1));
}

// With SetTransparent called with FALSE, the centre pixel takes the host panel's colour (5, 6, 7)
// instead of kBackNormal.
TEST_F(ButtonSTTest, TransparentButtonTakesTheParentsBackground)
{
    m_host->SetBackgroundColour(wxColour(5, 6, 7));
    m_button->SetTransparent(FALSE);
    EXPECT_EQ(RGB(5, 6, 7), At(Paint(m_button, 0), 20, 20));
}

TEST_F(ButtonSTTest, CaptionColourByState)
{
    // "WWW" gives a wide caption with plenty of text pixels; the new id keeps it apart from
    // m_button.
    CButtonST* button = MakeButton("WWW", CButtonST::kStylePush, 1002);
    EXPECT_GT(CountPixels(Paint(button, 0), kTextNormal), 0);
    EXPECT_EQ(0, CountPixels(Paint(button, 0), kTextHot));
    EXPECT_GT(CountPixels(Paint(button, CButtonST::kItemSelected), kTextHot), 0);

    // Disabled: engraved in the system's shadow colour, no state colour.
    const wxImage disabled = Paint(button, CButtonST::kItemDisabled);
    EXPECT_EQ(0, CountPixels(disabled, kTextNormal));
    EXPECT_GT(CountPixels(disabled, System(wxSYS_COLOUR_BTNSHADOW)), 0);
}

// A non-zero offset is cut down so that no channel leaves 0..255, which keeps the ratio between
// the channels. For example, 250 + 10 would overflow, so the step becomes 5 and (250, 10, 100)
// turns into (255, 15, 105). With -20 the step becomes -10 and gives (240, 0, 90). Offsets outside
// -255..255 are refused and leave the colour unchanged.
TEST_F(ButtonSTTest, OffsetColor)
{
    const struct {
        BYTE index;
        COLORREF start;
        short offset;
        CButtonST::DWORD result;
        COLORREF after;
    } cases[] = {
        {2, RGB(250, 10, 100), 10, CButtonST::kResultOk, RGB(255, 15, 105)},
        {2, RGB(250, 10, 100), -20, CButtonST::kResultOk, RGB(240, 0, 90)},
        {2, RGB(250, 10, 100), 300, CButtonST::kResultBadOffset, RGB(250, 10, 100)},
        {2, RGB(250, 10, 100), -256, CButtonST::kResultBadOffset, RGB(250, 10, 100)},
        {0, RGB(0, 0, 0), 255, CButtonST::kResultOk, RGB(255, 255, 255)},
        {0, RGB(255, 255, 255), -255, CButtonST::kResultOk, RGB(0, 0, 0)},
        {5, RGB(1, 2, 3), 0, CButtonST::kResultOk, RGB(1, 2, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.index) << " by " << c.offset);
        // Each case sets its start colour first, so the cases do not depend on the one before.
        ASSERT_EQ(CButtonST::kResultOk, m_button->SetColor(c.index, c.start));
        EXPECT_EQ(c.result, m_button->OffsetColor(c.index, c.offset));
        COLORREF after = 0;
        ASSERT_EQ(CButtonST::kResultOk, m_button->GetColor(c.index, &after));
        EXPECT_EQ(c.after, after);
    }
    // Index 6 is refused by OffsetColor, SetColor and GetColor alike.
    EXPECT_EQ(CButtonST::kResultBadColorIndex, m_button->OffsetColor(6, 10));
    EXPECT_EQ(CButtonST::kResultBadColorIndex, m_button->SetColor(6, 0));
    COLORREF unused = 0;
    EXPECT_EQ(CButtonST::kResultBadColorIndex, m_button->GetColor(6, &unused));
}

// ---- Images ----

TEST_F(ButtonSTTest, ImagePlacementByAlignment)
{
    // The image is 32 x 32 in a 100 x 40 item. Placed left with a caption, it sits 3 pixels from
    // the edge at y = (40 - 32) / 2 = 4, and the caption starts at its right edge, 35. With no
    // caption it is centred at x = (100 - 32) / 2 = 34. Pressed moves only the image by (1, 1);
    // the caption rectangle stays the same.
    const CRect item(0, 0, 100, 40);
    const struct {
        BYTE align;
        BOOL caption;
        BOOL pressed;
        CRect image;
        CRect captionAfter;
    } cases[] = {
        {CButtonST::kAlignLeft, TRUE, FALSE, CRect(3, 4, 35, 36), CRect(35, 0, 100, 40)},
        {CButtonST::kAlignLeft, FALSE, FALSE, CRect(34, 4, 66, 36), item},
        {CButtonST::kAlignLeft, TRUE, TRUE, CRect(4, 5, 36, 37), CRect(35, 0, 100, 40)},
        {CButtonST::kAlignAbove, TRUE, FALSE, CRect(34, 3, 66, 35), CRect(0, 32, 100, 40)},
        {CButtonST::kAlignAbove, FALSE, FALSE, CRect(34, 4, 66, 36), item},
        {CButtonST::kAlignRight, TRUE, FALSE, CRect(65, 4, 97, 36), CRect(3, 0, 65, 40)},
        {CButtonST::kAlignRight, FALSE, FALSE, CRect(34, 0, 66, 32), item},   // not centred vertically
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "align " << int(c.align) << " caption " << c.caption << " pressed "
                                        << c.pressed);
        ASSERT_EQ(CButtonST::kResultOk, m_button->SetImageAlign(c.align, FALSE));
        CRect caption = item;
        // PlaceImage returns the image rectangle and shrinks the caption rectangle it is given to
        // the space left beside the image.
        EXPECT_EQ(c.image, m_button->PlaceImage(c.caption, item, caption, c.pressed, 32, 32));
        EXPECT_EQ(c.captionAfter, caption);
    }
    // 3 is not an accepted alignment.
    EXPECT_EQ(CButtonST::kResultBadAlign, m_button->SetImageAlign(3));
}

TEST_F(ButtonSTTest, WhichIconShowsAndWhere)
{
    constexpr COLORREF kIn = RGB(0, 220, 0);
    constexpr COLORREF kOut = RGB(220, 0, 0);
    // The first icon shows while pressed or pointed at, and the second in the normal state. A
    // 16-pixel square spans 12..27 when unpressed.
    ASSERT_EQ(CButtonST::kResultOk, m_button->SetIcon(Square(16, kIn), Square(16, kOut)));
    // A 16 x 16 image in 40 x 40 starts at (12, 12); pressed at (13, 13).
    wxImage image = Paint(m_button, 0);
    EXPECT_EQ(kOut, At(image, 12, 12)) << "the normal icon";
    EXPECT_EQ(kOut, At(image, 27, 27));
    EXPECT_EQ(kBackNormal, At(image, 28, 28));

    image = Paint(m_button, CButtonST::kItemSelected);
    EXPECT_EQ(kBackHot, At(image, 12, 12)) << "pressed moves the image by (1, 1)";
    EXPECT_EQ(kIn, At(image, 13, 13));
    EXPECT_EQ(kIn, At(image, 28, 28));

    Hover(m_button);
    EXPECT_EQ(kIn, At(Paint(m_button, 0), 12, 12)) << "pointed at";
    m_button->OnMouseLeave();

    // One icon serves every state.
    ASSERT_EQ(CButtonST::kResultOk, m_button->SetIcon(Square(16, kIn), wxNullBitmap));
    EXPECT_EQ(kIn, At(Paint(m_button, 0), 12, 12));

    // Check-box mode: the first icon only while checked, and it never moves.
    CButtonST* check = MakeButton("", CButtonST::kStyleAutoCheckBox, 1003);
    ASSERT_EQ(CButtonST::kResultOk, check->SetIcon(Square(16, kIn), Square(16, kOut)));
    EXPECT_EQ(kOut, At(Paint(check, 0), 12, 12));
    check->SetCheck(1);
    image = Paint(check, 0);
    EXPECT_EQ(kIn, At(image, 12, 12));
    // (20, 28) lies just below the unmoved icon, so it shows the background, and that background
    // is the hot one because checked paints as pressed.
    EXPECT_EQ(kBackHot, At(image, 20, 28)) << "checked paints pressed";
    Hover(check);
    check->SetCheck(0);
    EXPECT_EQ(kOut, At(Paint(check, 0), 12, 12)) << "pointed at, unchecked";
}

TEST_F(ButtonSTTest, GreyCopyOfTheIcon)
{
    wxImage source(2, 1);
    source.SetRGB(0, 0, 250, 10, 100);
    source.SetRGB(1, 0, 0, 0, 0);
    source.InitAlpha();
    source.SetAlpha(0, 0, 200);
    source.SetAlpha(1, 0, 255);
    // Grey is the weighted brightness of each pixel; the alpha channel is copied over unchanged.
    const wxImage grey = CButtonST::MakeGreyIcon(wxBitmap(source)).ConvertToImage();
    // 0.299 * 250 + 0.587 * 10 + 0.114 * 100 = 92.02
    EXPECT_EQ(RGB(92, 92, 92), At(grey, 0, 0));
    EXPECT_EQ(RGB(0, 0, 0), At(grey, 1, 0)) << "black stays black";
    ASSERT_TRUE(grey.HasAlpha());
    EXPECT_EQ(200, grey.GetAlpha(0, 0));

    // The grey copy is the normal-state icon; pointed at shows the original.
    ASSERT_EQ(CButtonST::kResultOk, m_button->SetIcon(Square(16, RGB(250, 10, 100)), CButtonST::kGreyIcon));
    EXPECT_EQ(RGB(92, 92, 92), At(Paint(m_button, 0), 20, 20));
    EXPECT_EQ(RGB(250, 10, 100), At(Paint(m_button, CButtonST::kItemSelected), 20, 20));
}

TEST_F(ButtonSTTest, DisabledImagesAreEmbossed)
{
    // Disabled, the icon is drawn twice as a single-colour shape: in shadow colour at its place,
    // and in highlight colour one pixel down and right. That is why (28, 28), just past the icon's
    // last pixel 27, is light and no original red pixel remains.
    ASSERT_EQ(CButtonST::kResultOk, m_button->SetIcon(Square(16, RGB(200, 0, 0)), wxNullBitmap));
    const wxImage image = Paint(m_button, CButtonST::kItemDisabled);
    EXPECT_EQ(System(wxSYS_COLOUR_BTNSHADOW), At(image, 20, 20));
    EXPECT_EQ(System(wxSYS_COLOUR_BTNHIGHLIGHT), At(image, 28, 28)) << "the light copy one pixel down and right";
    EXPECT_EQ(0, CountPixels(image, RGB(200, 0, 0)));
}

TEST_F(ButtonSTTest, BitmapsLetTheirTransparentColourThrough)
{
    // A 16 x 16 bitmap: magenta (transparent) with a blue centre.
    wxImage picture(16, 16);
    picture.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 255);
    picture.SetRGB(wxRect(4, 4, 8, 8), 0, 0, 200);
    const wxBitmap bitmap(picture, 24);
    // Pixels of the given colour, here magenta, are not drawn, so the button background shows
    // through them.
    ASSERT_EQ(CButtonST::kResultOk, m_button->SetBitmaps(bitmap, RGB(255, 0, 255)));
    const wxImage image = Paint(m_button, 0);
    // At (12, 12) the bitmap's magenta corner lies, so the background shows. (17, 17) is bitmap
    // pixel (5, 5), inside the blue square that spans 4..11.
    EXPECT_EQ(kBackNormal, At(image, 12, 12));
    EXPECT_EQ(RGB(0, 0, 200), At(image, 17, 17));
    // The caller's bitmap keeps no mask of the button's.
    EXPECT_EQ(nullptr, bitmap.GetMask());
}

TEST_F(ButtonSTTest, IconsFromTheResFolder)
{
    // Image names passed to SetIcon are looked up relative to the application folder, so it is
    // pointed at the program folder next to the tests.
    theApp.m_strAppDir = GetProgramFolder() + "../program/";
    EXPECT_EQ(CButtonST::kResultOk, m_button->SetIcon("player_play_hover.png", "player_play.png"));
    // The normal play icon: a light grey triangle in the middle.
    const wxImage shown = Paint(m_button, 0);
    EXPECT_EQ(RGB(0xC8, 0xC8, 0xC8), At(shown, 20, 20));

    // One missing file fails the whole call and also clears the image loaded before.
    EXPECT_EQ(CButtonST::kResultNoImage, m_button->SetIcon("player_play.png", "no_such_icon.png"));
    EXPECT_EQ(kBackNormal, At(Paint(m_button, 0), 20, 20)) << "a failed load leaves no image";
    EXPECT_EQ(CButtonST::kResultNoImage, m_button->SetIcon("no_such_icon.png", 0));
}

// ---- Clicks, check-box mode, focus ----

TEST_F(ButtonSTTest, ClicksReachTheParentAndDoubleClicksCountTwice)
{
    m_frame->Show();
    wxYield();
    int clicks = 0;
    // The handler sits on the panel, so the button's command event has to travel up to its parent.
    // Filtering on id 1001 ignores any other button.
    m_host->Bind(wxEVT_BUTTON, [&clicks](wxCommandEvent& event) {
        if (event.GetId() == 1001)
            ++clicks;
    });
    Click(m_button);
    EXPECT_EQ(1, clicks);
    // The press captures the mouse, and the release must let it go again.
    EXPECT_FALSE(m_button->HasCapture());
    // A double-click press followed by a release counts as one more click, so clicks reaches 2.
    Click(m_button, wxEVT_LEFT_DCLICK);
    EXPECT_EQ(2, clicks);

    // A release outside the button is no click.
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetPosition(wxPoint(5, 5));
    m_button->GetEventHandler()->ProcessEvent(down);
    wxMouseEvent up(wxEVT_LEFT_UP);
    // x = kSize + 20 lies right of the 40-pixel button, so this release produces no click.
    up.SetPosition(wxPoint(kSize + 20, 5));
    m_button->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(2, clicks);
}

TEST_F(ButtonSTTest, CheckBoxModeAndButtonKinds)
{
    m_frame->Show();
    wxYield();
    CButtonST* check = MakeButton("", CButtonST::kStyleAutoCheckBox, 1004);
    EXPECT_TRUE(check->IsCheckBox());
    // Any non-zero check value is stored as 1.
    check->SetCheck(5);
    EXPECT_EQ(1, check->GetCheck());
    // In auto check-box mode, each click flips the check state.
    Click(check);
    EXPECT_EQ(0, check->GetCheck());
    Click(check);
    EXPECT_EQ(1, check->GetCheck());

    // A push button has no check state.
    EXPECT_FALSE(m_button->IsCheckBox());
    // A push button ignores SetCheck and always reports 0.
    m_button->SetCheck(1);
    EXPECT_EQ(0, m_button->GetCheck());

    CButtonST* def = MakeButton("", CButtonST::kStyleDefPush, 1005);
    EXPECT_TRUE(def->IsDefault());
    EXPECT_FALSE(def->IsCheckBox());
    // Switching a default button to a check-box style leaves it default; only switching to a plain
    // push style clears that.
    def->SetButtonStyle(CButtonST::kStyleCheckBox);
    EXPECT_TRUE(def->IsDefault()) << "other kinds leave the default";
    def->SetButtonStyle(CButtonST::kStylePush);
    EXPECT_FALSE(def->IsDefault());
    m_button->SetButtonStyle(CButtonST::kStyleDefPush);
    EXPECT_TRUE(m_button->IsDefault());
}

TEST_F(ButtonSTTest, DisablingMovesTheFocusToTheNextControl)
{
    // next is made after m_button, so it follows m_button in tab order, while other holds the
    // focus at the start.
    auto* next = new wxButton(m_host, 1010, "next", wxPoint(60, 10));
    auto* other = new wxButton(m_host, 1011, "other", wxPoint(160, 10));
    ASSERT_TRUE(testsupport::FocusWindow(*other));

    // Also when the button did not have the focus.
    m_button->Disable();
    wxYield();
    EXPECT_EQ(next, wxWindow::FindFocus());
    // Enable(false) on a button that is already disabled reports no change and moves no focus.
    EXPECT_FALSE(m_button->Enable(false)) << "no change, no focus move";
}

TEST_F(ButtonSTTest, UrlKeepsAtMost259Bytes)
{
    // The address keeps at most 259 bytes, so 300 bytes become the first 259.
    m_button->SetUrl(CString('a', 300));
    EXPECT_EQ(CString('a', 259), m_button->GetUrl());
    // A Chinese character that would cross the limit is left out whole.
    m_button->SetUrl(CString('a', 258) + "中");
    EXPECT_EQ(CString('a', 258), m_button->GetUrl());
    m_button->SetUrl("");
    EXPECT_TRUE(m_button->GetUrl().IsEmpty());
}

} // namespace
