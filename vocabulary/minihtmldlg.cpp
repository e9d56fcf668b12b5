/*
 * A caption-less pop-up dialog with a row of icon buttons along its top edge and a browser filling
 * the space below. Create builds the buttons from kButtons, then the browser, and binds one click
 * handler and a size handler. LayOut places each button at its fixed x and stretches the browser
 * under kBrowserTop; it runs once at creation and again on every resize. A click on the exit
 * button hides the dialog; any other button only stores its keyword in
 * theApp.m_strWordPaneCommand.
 */
#include "vocabulary/minihtmldlg.h"

#include <algorithm>

#include "controls/btnst.h"
#include "ui/explorer1.h"
#include "ui/icons.h"
#include "core/quenlow.h"

namespace {

// One toolbar button: its window id, icon, tooltip, the command keyword its click stores, and its
// left edge in pixels.
struct SMiniButton {
    int id;
    EProgramIcon icon;
    const char* tooltip;
    const char* keyword;
    int x;
};

const SMiniButton kButtons[] = {
    {CMiniHtmlDlg::kPrevWordButton, kIconPreviousWord, "上一个生词", "OnBnClickedButtonPreword:", 0},
    {CMiniHtmlDlg::kNextWordButton, kIconNextWord, "下一个生词", "OnBnClickedButtonNextword:", 25},
    {CMiniHtmlDlg::kSaveWordButton, kIconSaveWord, "将单词保存到生词库", "OnBnClickedButtonSaveword:", 60},
    {CMiniHtmlDlg::kDelWordButton, kIconDeleteWord, "将单词从生词库中删除", "OnBnClickedButtonDelword:", 85},
    {CMiniHtmlDlg::kExitButton, kIconExitBrowser, "退出", "", 470},
};

} // namespace

bool CMiniHtmlDlg::Create(wxWindow* parent)
{
    // A pop-up beside the pointer: no caption, above the main window.
    if (!wxDialog::Create(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(500, 350),
                          wxBORDER_SIMPLE | wxSTAY_ON_TOP))
        return false;
    // The dialog starts hidden; creating it does not show it.
    Hide();
    // The pointed-at background is the lesson background lightened by its
    // own low 16 bits; the usual colours give an offset the button refuses,
    // and it keeps its own colours.
    const short offset = static_cast<short>(theApp.m_clrBackground & 0xFFFF);
    for (const SMiniButton& entry : kButtons) {
        auto* button = new CButtonST;
        // On failure, the buttons already made stay children of the dialog, which wx destroys
        // along with it.
        if (!button->Create(this, entry.id, wxString(), wxPoint(entry.x, 0), wxSize(kButtonSize, kButtonSize))) {
            delete button;
            return false;
        }
        const wxBitmap icon = LoadProgramIcon(entry.icon, 16);
        button->SetIcon(icon, icon);
        button->OffsetColor(CButtonST::kColorBackHot, offset);
        button->SetTooltipText(entry.tooltip);
    }
    m_browser = new CExplorer1;
    if (!m_browser->Create(this, kBrowserId)) {
        delete m_browser;
        m_browser = nullptr;
        return false;
    }
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnButton(event.GetId()); });
    // Skip lets the default size handling run before the children are placed.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        LayOut();
    });
    LayOut();
    return true;
}

// An id with no table entry gives an empty keyword, so OnButton stores nothing for it.
CString CMiniHtmlDlg::KeywordOf(int buttonId)
{
    for (const SMiniButton& entry : kButtons) {
        if (entry.id == buttonId)
            return entry.keyword;
    }
    return CString();
}

CButtonST* CMiniHtmlDlg::GetButton(int buttonId) const
{
    // Null when no child has the id or it is not a CButtonST; LayOut then skips it.
    return dynamic_cast<CButtonST*>(FindWindow(buttonId));
}

void CMiniHtmlDlg::OnButton(int buttonId)
{
    if (buttonId == kExitButton) {
        Hide();
        return;
    }
    const CString keyword = KeywordOf(buttonId);
    if (!keyword.IsEmpty())
        theApp.m_strWordPaneCommand = keyword;
}

void CMiniHtmlDlg::LayOut()
{
    const wxSize client = GetClientSize();
    for (const SMiniButton& entry : kButtons) {
        if (CButtonST* button = GetButton(entry.id))
            button->SetSize(entry.x, 0, kButtonSize, kButtonSize);
    }
    // The height is clamped at zero when the client area is shorter than kBrowserTop.
    if (m_browser != nullptr)
        m_browser->SetSize(0, kBrowserTop, client.x, std::max(0, client.y - kBrowserTop));
}
