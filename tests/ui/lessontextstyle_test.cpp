// The text views' marks: each feature draws with indicators of its own, in
// the range the control leaves to the application, and a mark of white text
// on a box is set up as one.
#include <gtest/gtest.h>

#include <set>

#include <wx/frame.h>
#include <wx/stc/stc.h>

#include "ui/lessontextstyle.h"

namespace {

// "#RRGGBB": a failure shows the colours, not the objects' addresses.
wxString Html(const wxColour& colour) { return colour.GetAsString(wxC2S_HTML_SYNTAX); }

// Every indicator of the table, with what draws with it.
const struct {
    ETextIndicator indicator;
    const char* feature;
} kIndicators[] = {
    {kStrikeIndicator, "strike-through"},
    {kHoverBoxIndicator, "hover box"},
    {kHoverTextIndicator, "hover text"},
    {kMarkBoxIndicator, "marked word box"},
    {kMarkTextIndicator, "marked word text"},
    {kLineBoxIndicator, "practised line box"},
    {kLineTextIndicator, "practised line text"},
    {kListBoxIndicator, "word list box"},
    {kListTextIndicator, "word list text"},
};

// The marks of white text on a box, each with a box colour of its own.
const struct {
    ETextIndicator box;
    ETextIndicator text;
    wxColour colour;
} kBoxedMarks[] = {
    {kHoverBoxIndicator, kHoverTextIndicator, wxColour(255, 153, 18)},
    {kMarkBoxIndicator, kMarkTextIndicator, wxColour(46, 139, 87)},
    {kLineBoxIndicator, kLineTextIndicator, wxColour(10, 20, 30)},
    {kListBoxIndicator, kListTextIndicator, wxColour(255, 119, 0)},
};

TEST(TextIndicatorsTest, EachFeatureOwnsIndicatorsTheControlLeavesToTheApplication)
{
    std::set<int> taken;
    for (const auto& row : kIndicators) {
        SCOPED_TRACE(row.feature);
        EXPECT_GE(row.indicator, wxSTC_INDIC_CONTAINER);
        EXPECT_LT(row.indicator, wxSTC_INDIC_IME);
        EXPECT_TRUE(taken.insert(row.indicator).second) << "indicator " << row.indicator << " is taken twice";
    }
}

TEST(TextIndicatorsTest, WhiteOnBoxMarksKeepTheirOwnLook)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "marks");
    auto* control = new wxStyledTextCtrl(frame, wxID_ANY);
    control->IndicatorSetStyle(kStrikeIndicator, wxSTC_INDIC_STRIKE);
    // All set up on one control: a mark set up later must not change one set
    // up before it.
    for (const auto& mark : kBoxedMarks)
        SetUpWhiteOnBoxIndicators(*control, mark.box, mark.text, mark.colour);

    for (const auto& mark : kBoxedMarks) {
        SCOPED_TRACE(testing::Message() << "box indicator " << mark.box);
        EXPECT_EQ(control->IndicatorGetStyle(mark.box), wxSTC_INDIC_STRAIGHTBOX);
        EXPECT_EQ(Html(control->IndicatorGetForeground(mark.box)), Html(mark.colour));
        EXPECT_EQ(control->IndicatorGetAlpha(mark.box), 255);
        EXPECT_TRUE(control->IndicatorGetUnder(mark.box)) << "a box over the text would hide it";
        EXPECT_EQ(control->IndicatorGetStyle(mark.text), wxSTC_INDIC_TEXTFORE);
        EXPECT_EQ(Html(control->IndicatorGetForeground(mark.text)), Html(*wxWHITE));
    }
    EXPECT_EQ(control->IndicatorGetStyle(kStrikeIndicator), wxSTC_INDIC_STRIKE);
    frame->Destroy();
}

} // namespace
