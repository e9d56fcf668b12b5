// A request to end the program that arrives while a modal dialog is showing
// (a logout with the folder chooser or a question open) cancels the dialog
// and closes the owner window once the dialog has returned to its caller:
// closing the window from inside the dialog's loop destroyed the dialog
// under its caller (a crash when it returned), and a box without a parent
// kept the program running until the learner answered it.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <signal.h>

#include <chrono>
#include <functional>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "tests/windowsupport.h"
#include "ui/browsefolder.h"
#include "ui/messagebox.h"
#include "ui/modaldialogs.h"
#include "ui/wxtext.h"

namespace {

using namespace std::chrono_literals;

wxWeakRef<wxWindow> g_owner;

// What the program does on SIGHUP, SIGINT and SIGTERM, for the test's window.
void CloseOwnerOnSignal(int) { CloseWhenModalDialogsEnded(g_owner); }

// Sees the dialogs shown, so the test knows when to send the signal and can
// end a dialog that was never ended (the test then fails instead of hanging).
class CShownDialogs : public wxModalDialogHook {
public:
    wxDialog* open = nullptr;

protected:
    int Enter(wxDialog* dialog) override
    {
        open = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { open = nullptr; }
};

struct SDialogCase {
    const char* name;
    // Shows the dialog(s) the way the program does; returns what the last one gave.
    std::function<int(wxWindow* owner)> show;
};

void PrintTo(const SDialogCase& c, std::ostream* out) { *out << c.name; }

class ModalDialogsOnTerminateTest : public testing::TestWithParam<SDialogCase> {};

TEST_P(ModalDialogsOnTerminateTest, SignalCancelsTheDialogThenClosesItsOwner)
{
    TrackModalDialogs();
    CShownDialogs shownDialogs;
    shownDialogs.Register();
    auto* owner = new wxFrame(nullptr, wxID_ANY, "owner");
    owner->Show();
    g_owner = owner;
    bool closed = false;
    owner->Bind(wxEVT_CLOSE_WINDOW, [&](wxCloseEvent& event) {
        // Nothing is left on the stack that the window's children belong to.
        EXPECT_FALSE(ModalDialogOpen());
        closed = true;
        event.Skip();
    });
    wxTheApp->SetSignalHandler(SIGHUP, CloseOwnerOnSignal);

    // Once the dialog shows, the signal comes; a dialog still open long
    // after that was never ended.
    bool signalled = false;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    bool stuck = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (shownDialogs.open && !signalled) {
            signalled = true;
            raise(SIGHUP);
        } else if (shownDialogs.open && std::chrono::steady_clock::now() > deadline) {
            stuck = true;
            auto* widget = static_cast<GtkWidget*>(shownDialogs.open->GetHandle());
            if (widget && GTK_IS_DIALOG(widget))
                gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_CANCEL);
            else
                shownDialogs.open->EndModal(wxID_CANCEL);
        }
    });
    timer.Start(50);

    const int result = GetParam().show(owner);
    timer.Stop();
    EXPECT_FALSE(stuck) << "the dialog was still open 30 s after the signal";
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return closed && !g_owner; }, 10s)) << "the owner window was not closed";
    wxTheApp->SetSignalHandler(SIGHUP, SIG_DFL);
    if (g_owner)
        g_owner->Destroy();
    testsupport::DrainEvents();
}

int AskToDelete(wxWindow* parent)
{
    return MakeMessageBox("您确定要删除目录吗？", "HalvikEnglish", wxYES_NO | wxICON_QUESTION, parent)->ShowModal();
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ModalDialogsOnTerminateTest,
    testing::Values(
        SDialogCase {"FolderChooserOwnedByTheWindow",
                     [](wxWindow* owner) {
                         return BrowseForFolder(owner, "创建新的播放目录").IsEmpty() ? wxID_CANCEL : wxID_OK;
                     }},
        SDialogCase {"QuestionOwnedByTheWindow", [](wxWindow* owner) { return AskToDelete(owner); }},
        SDialogCase {"BoxWithoutParent",
                     [](wxWindow*) {
                         return MakeMessageBox("非法网络地址！", "HalvikEnglish", wxOK | wxICON_ERROR, nullptr)
                             ->ShowModal();
                     }},
        SDialogCase {"FileChooserOwnedByTheWindow",
                     [](wxWindow* owner) {
                         wxFileDialog dialog(owner, ToWx("打开文件"), wxEmptyString, wxEmptyString, "*.*",
                                             wxFD_OPEN | wxFD_FILE_MUST_EXIST);
                         return dialog.ShowModal();
                     }},
        SDialogCase {"OwnDialogOwnedByTheWindow",
                     [](wxWindow* owner) {
                         wxDialog dialog(owner, wxID_ANY, "dialog");
                         return dialog.ShowModal();
                     }},
        // The caller of a cancelled dialog asks something more: it is
        // answered as cancelled without showing (the signal comes once),
        // and the close still comes.
        SDialogCase {"SecondQuestionAfterTheFirst",
                     [](wxWindow* owner) {
                         AskToDelete(owner);
                         return AskToDelete(owner);
                     }}),
    [](const testing::TestParamInfo<SDialogCase>& row) { return std::string(row.param.name); });

} // namespace
