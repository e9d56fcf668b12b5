// The main frame's own work in a real frame over a temporary program folder:
// the update rules and actions of its commands, the mailboxes, the local
// media tree, the playback keys, dropped files, the delayed start-up and the
// manual update check against a loopback server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <wx/stc/stc.h>
#include <wx/app.h>
#include <wx/ribbon/bar.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include <gtk/gtk.h>

#include "catalogue/core/talkdownload.h"
#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "controls/btnst.h"
#include "core/commandids.h"
#include "core/droppedfiles.h"
#include "lesson/doublelangformview.h"
#include "lesson/quenlowview.h"
#include "online/playfrompanpane.h"
#include "online/updatedlg.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "ui/messagebox.h"
#include "ui/panetoolbar.h"
#include "ui/mycaptionbar.h"
#include "ui/searchdlg.h"
#include "ui/showchndlg.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/sqlitedb.h"
#include "ui/wxtext.h"
#include "playback/purewmpdialog.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "frame/ribbonlayout.h"
#include "ui/playercommand.h"
#include "core/quenlow.h"
#include "tests/appstateguard.h"
#include "core/quenlowdoc.h"
#include "frame/ribbonstatusbar.h"
#include "ui/showmsgdlg.h"
#include "core/updatecheck.h"
#include "core/updateresult.h"
#include "ui/mycaptionbar.h"
#include "tests/loopbackserver.h"
#include "tests/testsupport.h"
#include "tests/framesupport.h"
#include "tests/heldtime.h"
#include "tests/windowhold.h"
#include "vocabulary/detailwordpane.h"
#include "vocabulary/minihtmldlg.h"

// Last: the X headers define words such as None that the program uses.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace {

using namespace std::chrono_literals;

using testsupport::DrainEvents;
using testsupport::PumpUntil;

class MainFrameWorkTest : public testing::Test {
protected:
    void SetUp() override
    {
        frame = testsupport::ShowTestFrame(program.ansi(), document);
        ASSERT_NE(frame, nullptr);
        // No downloader program is started by the tests: it counts as running.
        frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
        // Keyword commands posted to the frame are recorded, not performed.
        frame->Bind(EVT_PLAYERCOMMAND, [this](CPlayerCommandEvent& event) { posted.push_back(event.GetKeyword()); });
        int kind = 0, seconds = 0;
        CString text;
        theApp.TakeMessage(kind, text, seconds);
    }

    void TearDown() override
    {
        frame->Close(true);
        testsupport::DestroyApplicationWindows();
        theApp.m_strPlayState.Empty();
        theApp.m_strPlayingNetFile.Empty();
        theApp.m_bScriptLoaded = 0;
        theApp.m_bWindowFullScreen = 0;
        theApp.m_arrSubtitleFetchList.RemoveAll();
        theApp.m_arrLookupHistory.RemoveAll();
        DrainEvents();
    }

    // Loads the subtitle lesson at `path` (in the program folder) into the
    // lesson view as an open media's lesson; null when there is no view.
    CQuenlowView* ShowSubtitleLesson(const char* path)
    {
        theApp.m_strScriptPath = program.ansi() + path;
        auto* view = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
        if (view == nullptr)
            return nullptr;
        testsupport::LoadLessonIntoView(*view);
        theApp.m_bScriptLoaded = 1;
        theApp.m_strSubtitleLoaded = "true";
        return view;
    }

    // Refreshes the play list as the frame's timer does, and waits until the
    // history, read on the frame's worker, is in the tree.
    void RefreshTree() { ASSERT_TRUE(testsupport::RefreshPlayListTree(*frame)); }

    // The message in the show-message slot (taken out), or "".
    static CString TakeMessage()
    {
        int kind = 0, seconds = 0;
        CString text;
        theApp.TakeMessage(kind, text, seconds);
        return text;
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }

    struct SUiState {
        bool enabled;
        bool checked;
    };
    SUiState Ui(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
    }

    // Sends a key to the frame's key hook; true when it goes on to the
    // focused window.
    bool Key(int code)
    {
        wxKeyEvent event(wxEVT_CHAR_HOOK);
        event.m_keyCode = code;
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return event.GetSkipped();
    }

    testsupport::TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;
    std::vector<CString> posted;
};

// ---------------------------------------------------------------------------
// Commands

TEST_F(MainFrameWorkTest, UpdateRulesFollowTheApplicationState)
{
    struct Case {
        const char* what;
        std::function<void()> setup;
        int id;
        bool enabled;
        bool checked;
    };
    const Case cases[] = {
        {"local dictionary", [] { theApp.m_strWordLookupMode = "OnWordHome"; }, kCmdLocalWord, true, true},
        {"online dictionary off", [] { theApp.m_strWordLookupMode = "OnWordHome"; }, kCmdOnlineWord, true, false},
        {"online dictionary", [] { theApp.m_strWordLookupMode = "OnWordWeb"; }, kCmdOnlineWord, true, true},
        {"skip blank without lesson", [] { theApp.m_strSkipBlank = "true"; theApp.m_bScriptLoaded = 0; }, kCmdSkipBlank, false, false},
        {"skip blank of a network file",
         [] { theApp.m_bScriptLoaded = 1; theApp.m_strPlayingNetFile = "true"; theApp.m_strSkipBlank = "true"; },
         kCmdSkipBlank, false, false},
        {"skip blank on", [] { theApp.m_bScriptLoaded = 1; theApp.m_strSkipBlank = "true"; }, kCmdSkipBlank, true, true},
        {"pause after point-read, point-read off",
         [] { theApp.m_strPointRead.Empty(); theApp.m_strClickReadMode = "Pause"; }, kCmdClickPause, false, false},
        {"pause after point-read",
         [] { theApp.m_strPointRead = "true"; theApp.m_strClickReadMode = "Pause"; }, kCmdClickPause, true, true},
        {"continue after point-read",
         [] { theApp.m_strPointRead = "true"; theApp.m_strClickReadMode = "Pause"; }, kCmdClickContinue, true, false},
        {"offset while paused",
         [] { theApp.m_bScriptLoaded = 1; theApp.m_strPlayState = "OnPause"; }, kCmdFast, false, false},
        {"offset while playing", [] { theApp.m_bScriptLoaded = 1; theApp.m_strPlayState = "OnPlay"; }, kCmdSlow, true, false},
        {"category all", [] { theApp.m_strTalkCategory.Empty(); }, kCmdCategoryAll, true, true},
        {"category other", [] { theApp.m_strTalkCategory = "99"; }, kCmdCategoryOthers, true, true},
        {"sort by duration", [] { theApp.m_strTalkSortField = "duration"; }, kCmdSortByDuration, true, true},
        {"filter not downloaded", [] { theApp.m_strPlaylistFilter = "Script"; }, kCmdFilterScript, true, true},
        {"filter downloaded off", [] { theApp.m_strPlaylistFilter = "Script"; }, kCmdFilterBoth, true, false},
        {"english list", [] { theApp.m_strPlaylistLanguage = "eng"; }, kCmdPlaylistEng, true, true},
        {"progress slider while paused",
         [] { theApp.m_strPlayState = "OnPause"; theApp.m_strActiveView = "CQuenlowView"; theApp.m_nMediaLength = 60000; },
         kCmdProgressSlider, false, false},
        {"progress slider in speech practice",
         [] { theApp.m_strPlayState = "OnPlay"; theApp.m_strActiveView = "CSpeechFormView"; theApp.m_nMediaLength = 60000; },
         kCmdProgressSlider, false, false},
        {"progress slider for 10 s",
         [] { theApp.m_strPlayState = "OnPlay"; theApp.m_strActiveView = "CQuenlowView"; theApp.m_nMediaLength = 10000; },
         kCmdProgressSlider, false, false},
        {"progress slider",
         [] { theApp.m_strPlayState = "OnPlay"; theApp.m_strActiveView = "CQuenlowView"; theApp.m_nMediaLength = 10001; },
         kCmdProgressSlider, true, false},
        {"update", [] {}, kCmdUpdateSoft, true, false},
        {"playlist before any lesson", [] { theApp.m_bScriptLoaded = 0; }, kCmdPlaylist, true, false},
    };
    // Each row starts from the same state and sets what it needs, so a row
    // never passes on what an earlier one left behind.
    testsupport::AppStateGuard guard(
        &CQuenlowApp::m_strWordLookupMode, &CQuenlowApp::m_strSkipBlank, &CQuenlowApp::m_bScriptLoaded,
        &CQuenlowApp::m_strPlayingNetFile, &CQuenlowApp::m_strPointRead, &CQuenlowApp::m_strClickReadMode,
        &CQuenlowApp::m_strPlayState, &CQuenlowApp::m_strTalkCategory, &CQuenlowApp::m_strTalkSortField,
        &CQuenlowApp::m_strPlaylistFilter, &CQuenlowApp::m_strPlaylistLanguage, &CQuenlowApp::m_strActiveView,
        &CQuenlowApp::m_nMediaLength);
    const auto reset = [] {
        for (CString* text : {&theApp.m_strWordLookupMode, &theApp.m_strSkipBlank, &theApp.m_strPlayingNetFile,
                              &theApp.m_strPointRead, &theApp.m_strClickReadMode, &theApp.m_strPlayState,
                              &theApp.m_strTalkCategory, &theApp.m_strTalkSortField, &theApp.m_strPlaylistFilter,
                              &theApp.m_strPlaylistLanguage, &theApp.m_strActiveView})
            text->Empty();
        theApp.m_bScriptLoaded = 0;
        theApp.m_nMediaLength = 0;
    };
    for (const Case& c : cases) {
        reset();
        c.setup();
        const SUiState state = Ui(c.id);
        EXPECT_EQ(state.enabled, c.enabled) << c.what;
        EXPECT_EQ(state.checked, c.checked) << c.what;
    }
}

// The offset fitted to a media file stays while that file plays again (a
// loop, a player reset, a reload of its lesson) and starts at 0 for another.
TEST_F(MainFrameWorkTest, SubtitleOffsetBelongsToTheMediaItWasSetFor)
{
    const CString first = program.ansi() + "first.mp4";
    const CString second = program.ansi() + "second.mp4";
    const CString keptMedia = theApp.m_strMediaPath;
    theApp.m_strMediaPath = first;
    frame->OnTimer(CMainFrame::kTimerAssFiles);   // the first file opens
    Command(kCmdFast);
    Command(kCmdFast);
    ASSERT_EQ(theApp.m_nTimeOffset, -400);

    for (int again = 0; again < 2; ++again) {   // it plays again, twice
        frame->OnTimer(CMainFrame::kTimerAssFiles);
        EXPECT_EQ(theApp.m_nTimeOffset, -400);
        EXPECT_EQ(frame->m_pRibbonBar->GetEditText(kCmdOffsetEdit), "400");
    }

    theApp.m_strMediaPath = second;
    frame->OnTimer(CMainFrame::kTimerAssFiles);
    EXPECT_EQ(theApp.m_nTimeOffset, 0);
    EXPECT_EQ(frame->m_pRibbonBar->GetEditText(kCmdOffsetEdit), "0");
    theApp.m_strMediaPath = first;   // back to the first: a new start there
    frame->OnTimer(CMainFrame::kTimerAssFiles);
    EXPECT_EQ(theApp.m_nTimeOffset, 0);
    theApp.m_strMediaPath = keptMedia;
}

// A number typed into the offset box is put in force on Enter and when the
// learner leaves the box; anything else brings back the offset in force with
// a message, so the box never shows a number that does nothing.
TEST_F(MainFrameWorkTest, TypedSubtitleOffsetAppliesOnEnterAndOnLeavingTheBox)
{
    auto* box = dynamic_cast<wxTextCtrl*>(frame->m_pRibbonBar->FindStandIn(kCmdOffsetEdit));
    ASSERT_NE(box, nullptr);
    const auto enter = [&] {
        wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    };
    const auto leave = [&] {
        wxFocusEvent event(wxEVT_KILL_FOCUS, box->GetId());
        event.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(event);
    };
    struct Case {
        const char* typed;
        bool byEnter;       // else by leaving the box
        int offset;         // in force afterwards (ms added to sentence times)
        const char* shown;  // the box afterwards
        bool message;
    } cases[] = {
        {"300", true, -300, "300", false},
        {"-1200", false, 1200, "-1200", false},
        {" +500 ", true, -500, "500", false},
        {"0", false, 0, "0", false},
        {"abc", true, 0, "0", true},
        {"12.5", false, 0, "0", true},
        {"", true, 0, "0", true},
        {"3600001", true, 0, "0", true},
        {"99999999999999999999", false, 0, "0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        theApp.m_nTimeOffset = 0;
        frame->m_pRibbonBar->SetEditText(kCmdOffsetEdit, "0");
        TakeMessage();
        frame->KillTimer(CMainFrame::kTimerSubtitleOffset);
        box->SetValue(wxString::FromUTF8(c.typed));   // as typing does: a text event
        c.byEnter ? enter() : leave();
        EXPECT_EQ(theApp.m_nTimeOffset, c.offset);
        EXPECT_EQ(frame->m_pRibbonBar->GetEditText(kCmdOffsetEdit), c.shown);
        EXPECT_EQ(!TakeMessage().IsEmpty(), c.message);
        EXPECT_EQ(frame->IsTimerRunning(CMainFrame::kTimerSubtitleOffset), c.offset != 0);
    }

    // Leaving the box without typing changes nothing, also when the text
    // was set by the program.
    theApp.m_nTimeOffset = -200;
    frame->m_pRibbonBar->SetEditText(kCmdOffsetEdit, "999");
    frame->KillTimer(CMainFrame::kTimerSubtitleOffset);
    leave();
    EXPECT_EQ(theApp.m_nTimeOffset, -200);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerSubtitleOffset));
}

// A size typed into the size combo applies on Enter, and also when the
// learner leaves the combo (Tab, a click elsewhere) without pressing Enter.
TEST_F(MainFrameWorkTest, TypedFontSizeAppliesOnLeavingTheCombo)
{
    testsupport::AppStateGuard guard(&CQuenlowApp::m_nFontSize, &CQuenlowApp::m_nFontChangeCount);
    auto* combo = dynamic_cast<wxComboBox*>(frame->m_pRibbonBar->FindStandIn(kCmdFontSize));
    ASSERT_NE(combo, nullptr);
    theApp.m_nFontSize = 16;
    combo->SetValue("24");   // as typing does: a text event
    wxFocusEvent leave(wxEVT_KILL_FOCUS, combo->GetId());
    leave.SetEventObject(combo);
    combo->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(theApp.m_nFontSize, 24);

    // Leaving again without typing applies nothing anew.
    const int changes = theApp.m_nFontChangeCount;
    combo->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(theApp.m_nFontChangeCount, changes);
}

TEST_F(MainFrameWorkTest, SubtitleOffsetStepsAndOneRewriteAfterTheLastPress)
{
    theApp.m_nTimeOffset = 0;
    for (int i = 0; i < 3; ++i)
        Command(kCmdFast);
    EXPECT_EQ(theApp.m_nTimeOffset, -600);
    EXPECT_EQ(frame->m_pRibbonBar->GetEditText(kCmdOffsetEdit), "600");
    Command(kCmdSlow);
    EXPECT_EQ(theApp.m_nTimeOffset, -400);
    EXPECT_EQ(frame->m_pRibbonBar->GetEditText(kCmdOffsetEdit), "400");
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerSubtitleOffset));
    frame->OnTimer(CMainFrame::kTimerSubtitleOffset);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerSubtitleOffset));
}

TEST_F(MainFrameWorkTest, TalkCatalogueCommandsKeepTheOtherChoice)
{
    theApp.m_strTalkCategory = "3";
    theApp.m_strTalkSortField = "speaker";
    Command(kCmdSortByVideoName);
    EXPECT_EQ(theApp.m_strTalkCategory, "3");
    EXPECT_EQ(theApp.m_strTalkSortField, "vedioname");
    EXPECT_TRUE(Ui(kCmdCategoryDesign).checked);
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayListPane));

    // All categories: the shipped talks that have both files are listed and
    // counted in the caption.
    Command(kCmdCategoryAll);
    EXPECT_EQ(theApp.m_strTalkCategory, "");
    EXPECT_EQ(theApp.m_strTalkSortField, "vedioname");
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    const size_t listed = tree->GetChildrenCount(tree->GetRootItem(), false);
    EXPECT_GE(listed, 1u);
    CString caption;
    caption.Format("共有%d项", static_cast<int>(listed));
    EXPECT_EQ(FromWx(frame->m_wndPlayListPane->GetLabel()), caption);
    EXPECT_EQ(theApp.m_strPlaylistCaption, caption);

    // Showing only talks with media refills without bringing the pane up.
    frame->ShowPane(frame->m_wndPlayListPane, false);
    Command(kCmdFilterVideo);
    EXPECT_EQ(theApp.m_strPlaylistFilter, "Vedio");
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndPlayListPane));
}

// Recomputing the figures asks first; the refresh brings the local media
// view back under the pane's own caption.
TEST_F(MainFrameWorkTest, WordFrequencyAsksAndTheLocalViewTakesBackTheCaption)
{
    std::vector<CString> asked;
    SetMessageBoxHandler([&](const CString& text, const CString&, long) {
        asked.push_back(text);
        return wxCANCEL;
    });
    Command(kCmdRebuildWordFrequency);
    SetMessageBoxHandler({});
    EXPECT_EQ(asked, std::vector<CString>{"大约要耗时4个小时，\n您确定要重新生成吗？"});

    Command(kCmdCategoryAll);
    EXPECT_NE(FromWx(frame->m_wndPlayListPane->GetLabel()).Find("共有"), -1);
    RefreshTree();
    EXPECT_EQ(FromWx(frame->m_wndPlayListPane->GetLabel()), "Playlist(播放列表)");
}

// A talk list refilled after the local view took the caption shows its count
// in the pane's caption bar again, whichever button refilled it.
TEST_F(MainFrameWorkTest, RefilledTalkListShowsItsCountAfterTheLocalView)
{
    auto caption = [&] { return FromWx(frame->GetPaneManager().GetPane(frame->m_wndPlayListPane).caption); };
    for (const int id : {kCmdPlaylistChn, kCmdPlaylistEng, kCmdSortById, kCmdSortByTitle, kCmdPopularOnly}) {
        SCOPED_TRACE(id);
        Command(kCmdCategoryAll);
        RefreshTree();
        EXPECT_EQ(caption(), "Playlist(播放列表)");
        Command(id);
        EXPECT_EQ(caption(), theApp.m_strPlaylistCaption);
        EXPECT_EQ(caption().Find("共有"), 0);
    }
}

// A talk download shows its progress in the download pane; once the talk is
// there the list of missing talks loses it and the caption bar says so.
TEST_F(MainFrameWorkTest, ATalkDownloadShowsItsProgressAndLeavesTheMissingList)
{
    const CString filter = theApp.m_strPlaylistFilter;
    Command(kCmdCategoryAll);
    Command(kCmdFilterScript);
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    auto listed = [&] {
        std::vector<CString> names;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            names.push_back(TalkFileNameOf(FromWx(tree->GetItemText(item))));
        return names;
    };
    const std::vector<CString> before = listed();
    ASSERT_FALSE(before.empty()) << "the shipped talks have no media in a new program folder";
    const CString name = before.front();
    auto report = [&](int number, const char* text) {
        program.write("AppData/DataExchange/TalkDownloads/" + std::to_string(number) + ".data", text);
    };
    auto downloadPane = [&] { return frame->m_wndStatusBar->FindElement(kStatusDownloadElement)->GetText(); };

    report(1, ("running\r\n" + name.str() + "\r\n1000\r\n650\r\n2048\r\n\r\n").c_str());
    frame->OnTimer(CMainFrame::kTimerSecondWork);
    EXPECT_EQ(downloadPane(), "速度:2 KB/s 进度:65.0%");
    EXPECT_EQ(theApp.m_strDownloadStatusText, "速度:2 KB/s 进度:65.0%");
    frame->OnTimer(CMainFrame::kTimerSecondWork);
    EXPECT_EQ(downloadPane(), "速度:2 KB/s 进度:65.0%") << "a second without news keeps the figures";

    program.write("Playlist/" + AnsiToUtf8Bytes(name.view()), "video");
    report(2, ("done\r\n" + name.str() + "\r\n1000\r\n1000\r\n0\r\n\r\n").c_str());
    frame->OnTimer(CMainFrame::kTimerSecondWork);
    EXPECT_EQ(frame->m_wndCaptionBar->GetText(), "下载完成：" + name);
    std::vector<CString> expected(before.begin() + 1, before.end());
    EXPECT_EQ(listed(), expected);
    EXPECT_EQ(FromWx(frame->m_wndPlayListPane->GetLabel()).Find("共有"), 0);

    // In the local media view an arriving talk changes nothing there.
    RefreshTree();
    report(3, ("done\r\n" + before.back().str() + "\r\n1\r\n1\r\n0\r\n\r\n").c_str());
    frame->OnTimer(CMainFrame::kTimerSecondWork);
    EXPECT_EQ(FromWx(frame->m_wndPlayListPane->GetLabel()), "Playlist(播放列表)");
    theApp.m_strPlaylistFilter = filter;
}

TEST_F(MainFrameWorkTest, PaneAndRibbonCommands)
{
    theApp.m_strContentKind = "drama";
    frame->ShowPane(frame->m_wndDetailWordPane, true);
    Command(kCmdPlaylist);
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayListPane));
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndDetailWordPane));
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndPlayerPane));

    Command(kCmdOpenDict);
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndDetailWordPane));
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayListPane));

    Command(kCmdPlayFromPan);
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayFromPanPane));
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndPlayListPane));
    EXPECT_FALSE(frame->IsPaneVisible(frame->m_wndDetailWordPane));

    const int lines = theApp.m_nVisibleLines;
    Command(kCmdToggleRibbonPanels);
    EXPECT_EQ(frame->m_strPanelsShown, "false");
    EXPECT_EQ(theApp.m_nVisibleLines, lines + 3);
    Command(kCmdToggleRibbonPanels);
    EXPECT_EQ(frame->m_strPanelsShown, "true");
    EXPECT_EQ(theApp.m_nVisibleLines, lines);

    // The update command waits a second; pressing twice runs one check.
    Command(kCmdUpdateSoft);
    Command(kCmdUpdateSoft);
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerUpdateCheck));
}

TEST_F(MainFrameWorkTest, ShortMediaCannotBeSought)
{
    theApp.m_nMediaLength = 500;
    Command(kCmdProgressSlider);
    EXPECT_TRUE(frame->IsCaptionBarShown());
}

TEST_F(MainFrameWorkTest, SearchBoxRefillsOnChangedTextAndHidesAfterTenIdleTicks)
{
    Command(kCmdSearch);
    EXPECT_TRUE(frame->m_dlgSearch->IsShown());
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerSearchBox));

    // Three bytes make a search: two letters do not, one Chinese character
    // (two bytes) does not, two Chinese characters (four bytes) do.
    struct Case {
        const char* typed;
        const char* search;   // the last search made
    };
    frame->m_strPrevSearchText.Empty();
    for (const Case& c : {Case{"ab", ""}, Case{"演", ""}, Case{"abc", "abc"}, Case{" 演讲 ", "演讲"},
                          Case{"a", "演讲"}, Case{"演讲者", "演讲者"}}) {
        SCOPED_TRACE(c.typed);
        frame->m_dlgSearch->m_editSearch->ChangeValue(ToWx(c.typed));
        frame->OnTimer(CMainFrame::kTimerSearchBox);
        EXPECT_EQ(frame->m_strPrevSearchText, c.search);
        // The list was filled with it once: the search text is used up.
        EXPECT_EQ(theApp.m_strPlaylistSearch, "");
    }

    for (int i = 0; i < 9; ++i)
        frame->OnTimer(CMainFrame::kTimerSearchBox);
    EXPECT_TRUE(frame->m_dlgSearch->IsShown());
    frame->OnTimer(CMainFrame::kTimerSearchBox);
    EXPECT_FALSE(frame->m_dlgSearch->IsShown());
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerSearchBox));
    EXPECT_TRUE(frame->m_dlgSearch->m_editSearch->GetValue().empty());
}

// ---------------------------------------------------------------------------
// Mailboxes and the local media tree

TEST_F(MainFrameWorkTest, WordPaneMailboxWrapsThroughTheHistory)
{
    theApp.m_arrLookupHistory.RemoveAll();
    for (const char* word : {"apple", "banana", "cherry"})
        theApp.m_arrLookupHistory.Add(word);

    theApp.m_nLookupHistoryPos = 0;
    theApp.m_strWordPaneCommand = "OnBnClickedButtonPreword:";
    frame->PollPendingCommand();
    EXPECT_EQ(theApp.m_strWordPaneCommand, "");
    EXPECT_EQ(theApp.m_nLookupHistoryPos, 2);
    EXPECT_EQ(frame->m_wndDetailWordPane->m_strLastWord, "cherry");

    theApp.m_strWordPaneCommand = "OnBnClickedButtonNextword:";
    frame->PollPendingCommand();
    EXPECT_EQ(theApp.m_nLookupHistoryPos, 0);
    EXPECT_EQ(frame->m_wndDetailWordPane->m_strLastWord, "apple");

    // An unknown keyword stays in its mailbox.
    theApp.m_strWordPaneCommand = "Something:";
    frame->PollPendingCommand();
    EXPECT_EQ(theApp.m_strWordPaneCommand, "Something:");
    theApp.m_strWordPaneCommand.Empty();
}

TEST_F(MainFrameWorkTest, OnlineDictionaryAddressEncodesTheUtf8Word)
{
    program.write("AppData/CommonData/Product.cfg", "DictionaryUrl=https://dict.test/s?wd=\n");
    EXPECT_EQ(CMainFrame::MakeOnlineDictionaryUrl("a b&c"), "https://dict.test/s?wd=a%20b%26c");
    EXPECT_EQ(CMainFrame::MakeOnlineDictionaryUrl("词"), "https://dict.test/s?wd=%E8%AF%8D");
}

TEST_F(MainFrameWorkTest, BatchSubtitleFetchWalksTheListAndEnds)
{
    // No subtitle host is set (test folders have none): every file moves the
    // batch straight on.
    theApp.m_arrSubtitleFetchList.RemoveAll();
    theApp.m_strSubtitleCommand = "HalvikEnglishGetNetSubtitles:";
    frame->PollPendingCommand();
    EXPECT_EQ(TakeMessage(), "有0个视频需要获取字幕......");
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep));

    program.write("media/a.mp4", "aaaa");
    program.write("media/b.mp4", "bbbb");
    theApp.m_arrSubtitleFetchList.Add(program.ansi() + "media/a.mp4");
    theApp.m_arrSubtitleFetchList.Add(program.ansi() + "media/missing.mp4");   // no digest: skipped
    theApp.m_arrSubtitleFetchList.Add(program.ansi() + "media/b.mp4");
    theApp.m_strSubtitleCommand = "HalvikEnglishGetNetSubtitles:";
    frame->PollPendingCommand();
    EXPECT_EQ(TakeMessage(), "有3个视频需要获取字幕......");
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep)) << i;
        frame->OnTimer(CMainFrame::kTimerBatchSubtitleStep);
        CString expected;
        expected.Format("正在处理第%d个视频/共3个视频。", i);
        EXPECT_EQ(TakeMessage(), expected);
    }
    frame->OnTimer(CMainFrame::kTimerBatchSubtitleStep);
    EXPECT_EQ(TakeMessage(), "字幕下载完成：3个视频中获取到0个字幕。");
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep));
}

// A batch of thousands of videos against a silent host takes hours: the
// learner stops it, before its next video, and is told how far it came; a
// stop with no batch running says nothing.
TEST_F(MainFrameWorkTest, ABatchSubtitleFetchStopsBeforeItsNextVideo)
{
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4"}) {
        program.write(std::string("media/") + name, "v");
        theApp.m_arrSubtitleFetchList.Add(program.ansi() + "media/" + name);
    }
    theApp.m_strSubtitleCommand = "HalvikEnglishGetNetSubtitles:";
    frame->PollPendingCommand();
    TakeMessage();
    ASSERT_TRUE(frame->IsSubtitleBatchRunning());
    frame->OnTimer(CMainFrame::kTimerBatchSubtitleStep);
    EXPECT_EQ(TakeMessage(), "正在处理第1个视频/共3个视频。");

    frame->StopSubtitleBatch();
    EXPECT_EQ(TakeMessage(), "已停止获取字幕：3个视频中处理了1个，获取到0个字幕。");
    EXPECT_FALSE(frame->IsSubtitleBatchRunning());
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep));
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleWait));
    frame->StopSubtitleBatch();
    EXPECT_EQ(TakeMessage(), "");
}

TEST_F(MainFrameWorkTest, SubtitlePackageWaitsEndWithTheirJobOrAreBounded)
{
    // A look-up the update dialog does not run (ended, or never queued) ends
    // the wait at the next tick.
    theApp.m_strPlayFilePath = "/media/a.mp4";
    frame->StartSubtitlePackageWait(9999);
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerSubtitlePackageWait));
    frame->OnTimer(CMainFrame::kTimerSubtitlePackageWait);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerSubtitlePackageWait));

    // Asking for another media ends the wait at the next tick.
    frame->StartSubtitlePackageWait(9999);
    theApp.m_strPlayFilePath = "/media/b.mp4";
    frame->OnTimer(CMainFrame::kTimerSubtitlePackageWait);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerSubtitlePackageWait));

    frame->SetTimer(CMainFrame::kTimerBatchSubtitleWait, 1000);
    for (int i = 0; i < CMainFrame::kSubtitleWaitLimit; ++i)
        frame->OnTimer(CMainFrame::kTimerBatchSubtitleWait);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleWait));
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerBatchSubtitleStep));
}

TEST_F(MainFrameWorkTest, NetFileMailboxReportsAMissingFile)
{
    theApp.m_strMediaPath = program.ansi() + "Cache/halviksoft.mp4";
    theApp.m_nPlayIndex = -1;
    theApp.m_strPendingCommand = "HalvikEnglishPlayNetFile:";
    frame->PollPendingCommand();
    EXPECT_EQ(theApp.m_strPendingCommand, "");
    EXPECT_EQ(theApp.m_strPlayingNetFile, "true");
    EXPECT_EQ(TakeMessage(), "播放文件不存在！");
}

// A store that can be read but not written shows every row and says once why
// changes are not saved; one that cannot be read at all, or something other
// than a file in its place, shows no history rather than an empty one (that
// would pass for the learner's) and says so.
TEST_F(MainFrameWorkTest, TreeRefreshOfAStoreInTroubleShowsWhatCanBeReadAndSaysWhy)
{
    enum class Trouble { LogCannotBeMade, HeldByAnotherProgram, Fifo, Folder, LinkToDevice };
    struct Case {
        const char* comment;
        Trouble trouble;
        bool rowsShown;
        const char* message;   // followed by the store's path
    };
    const Case cases[] = {
        {"the log cannot be made (its name is a folder)", Trouble::LogCannotBeMade, true,
         "用户数据文件无法写入，播放目录和播放历史的改动无法保存："},
        {"another program holds the store", Trouble::HeldByAnotherProgram, false, "无法读取播放历史："},
        {"a FIFO in the store's place", Trouble::Fifo, false, "用户数据文件不是普通文件，无法读取："},
        {"a folder in the store's place", Trouble::Folder, false, "用户数据文件不是普通文件，无法读取："},
        {"a link to a device in the store's place", Trouble::LinkToDevice, false,
         "用户数据文件不是普通文件，无法读取："},
    };
    program.write("media/kept.mp3", "x");
    program.write("lessons/a.mp3", "x");
    const std::string store = ToFsPath(theApp.m_strUserDataDbPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.comment);
        theApp.m_userDb.Close();
        std::filesystem::remove_all(store);
        std::filesystem::remove_all(store + "-wal");
        std::filesystem::remove(store + "-shm");
        theApp.m_strCheckedUserDataDbPath.Empty();
        theApp.m_bUserDataOnlyReadShown = false;
        theApp.m_diskCausesTold.Forget();
        ASSERT_TRUE(theApp.PutRecord(theApp.m_strPlayHistoryTable, "kept.mp3", program.ansi() + "media/kept.mp3", "",
                                     "", "", ""));
        ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "lessons", program.ansi() + "lessons", "", "", "",
                                     ""));
        theApp.m_userDb.Close();
        std::optional<testsupport::HeldDatabase> other;
        switch (c.trouble) {
        case Trouble::LogCannotBeMade:
            std::filesystem::create_directory(store + "-wal");
            break;
        case Trouble::HeldByAnotherProgram:
            other.emplace(store);
            ASSERT_TRUE(other->held());
            break;
        case Trouble::Fifo:
            std::filesystem::remove(store);
            ASSERT_EQ(::mkfifo(store.c_str(), 0644), 0);
            break;
        case Trouble::Folder:
            std::filesystem::remove(store);
            std::filesystem::create_directory(store);
            break;
        case Trouble::LinkToDevice:
            std::filesystem::remove(store);
            std::filesystem::create_symlink("/dev/zero", store);
            break;
        }
        TakeMessage();

        RefreshTree();
        CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
        EXPECT_TRUE(tree->FindItemByText(tree->GetRootItem(), "当前播放列表").IsOk());
        const wxTreeItemId history = tree->FindItemByText(tree->GetRootItem(), "播放历史");
        EXPECT_EQ(history.IsOk(), c.rowsShown);
        EXPECT_EQ(tree->FindItemByText(tree->GetRootItem(), "kept.mp3").IsOk(), c.rowsShown);
        EXPECT_EQ(tree->FindItemByText(tree->GetRootItem(), "lessons").IsOk(), c.rowsShown);
        EXPECT_EQ(TakeMessage(), c.message + theApp.m_strUserDataDbPath);
    }
    theApp.m_userDb.Close();
    std::filesystem::remove_all(store);
    std::filesystem::remove_all(store + "-wal");
}

// On the first start the store is not made yet: the history is empty, and
// nothing says it cannot be read.
TEST_F(MainFrameWorkTest, TreeRefreshBeforeTheStoreIsMadeShowsAnEmptyHistory)
{
    theApp.m_userDb.Close();
    std::filesystem::remove(ToFsPath(theApp.m_strUserDataDbPath));
    theApp.m_arrPlayHistoryRows.Add("stale");
    TakeMessage();

    RefreshTree();
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    const wxTreeItemId history = tree->FindItemByText(tree->GetRootItem(), "播放历史");
    ASSERT_TRUE(history.IsOk());
    EXPECT_EQ(tree->GetChildrenCount(history), 0u);
    EXPECT_EQ(TakeMessage(), "");
}

// A file or folder on a drive that is not plugged in is left out of the tree,
// and its record waits for the drive: only the learner deletes records.
TEST_F(MainFrameWorkTest, TreeRefreshListsExistingEntriesAndKeepsTheRecordsOfMissingOnes)
{
    program.write("media/kept.mp3", "x");
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPlayHistoryTable, "kept.mp3", program.ansi() + "media/kept.mp3", "", "", "", ""));
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPlayHistoryTable, "gone.mp4", program.ansi() + "media/gone.mp4", "", "", "", ""));
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strLocalPlaylistTable, "oldfolder", program.ansi() + "nofolder", "", "", "", ""));

    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    tree->MarkPlayingItem(tree->AppendItem(tree->GetRootItem(), "stale"));
    RefreshTree();
    EXPECT_FALSE(tree->PlayingItem().IsOk());

    std::vector<CString> top;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        top.push_back(FromWx(tree->GetItemText(item)));
    ASSERT_GE(top.size(), 2u);
    EXPECT_EQ(top[0], "当前播放列表");
    EXPECT_EQ(top[1], "播放历史");
    // The download folder once, the missing playlist folder greyed.
    CString cacheName = theApp.m_strCacheDir;
    cacheName.TrimRight('/');
    cacheName = cacheName.Mid(cacheName.ReverseFind('/') + 1);
    EXPECT_EQ(std::count(top.begin(), top.end(), cacheName), 1);
    EXPECT_EQ(std::count(top.begin(), top.end(), CString("oldfolder")), 1);
    EXPECT_TRUE(tree->ShowsFolderMissing(tree->FindItemByText(tree->GetRootItem(), "oldfolder")));

    const wxTreeItemId history = tree->FindItemByText(tree->GetFirstChild(tree->GetRootItem(), cookie), "播放历史");
    ASSERT_TRUE(history.IsOk());
    ASSERT_EQ(tree->GetChildrenCount(history, false), 1u);
    const wxTreeItemId kept = tree->GetFirstChild(history, cookie);
    EXPECT_EQ(FromWx(tree->GetItemText(kept)), "kept.mp3");
    EXPECT_EQ(tree->GetItemImage(kept), CLocalViewTree::kImageAudio);

    theApp.LoadTable(theApp.m_strPlayHistoryTable, "");
    EXPECT_EQ(theApp.m_arrPlayHistoryRows.GetSize(), 12) << "both records kept";
    theApp.LoadTable(theApp.m_strLocalPlaylistTable, "");
    bool folderKept = false;
    for (int i = 0; i < theApp.m_arrLocalPlaylistRows.GetSize(); i += 6)
        folderKept = folderKept || theApp.m_arrLocalPlaylistRows[i] == "oldfolder";
    EXPECT_TRUE(folderKept);

    // The drive is back: both are listed again.
    program.write("media/gone.mp4", "x");
    program.write("nofolder/a.mp3", "x");
    RefreshTree();
    EXPECT_TRUE(tree->FindItemByText(tree->GetRootItem(), "oldfolder").IsOk());
    EXPECT_FALSE(tree->ShowsFolderMissing(tree->FindItemByText(tree->GetRootItem(), "oldfolder")));
    EXPECT_TRUE(tree->FindItemByText(tree->GetRootItem(), "gone.mp4").IsOk());

    // A second refresh does not list the download folder twice.
    frame->OnTimer(CMainFrame::kTimerTreeRefresh);
    ASSERT_TRUE(testsupport::WaitForPlayListTree(*frame));
    int count = 0;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextChild(tree->GetRootItem(), cookie))
        count += FromWx(tree->GetItemText(item)) == cacheName ? 1 : 0;
    EXPECT_EQ(count, 1);
}

// A start with a play history of 100,000 entries, one file in ten of them
// gone: the tree refresh of the start reads it and puts it into the tree
// with the window pinged every 50 ms, and no stall passes 100 ms (read, found
// on the disk and put in within the refresh, it held the window 0.56 to
// 1.1 s). The session's first check of the store reads the whole file too:
// in a store grown to 50 MB with other rows, it held the window for a few
// tenths of a second. The history is whole, newest first.
TEST_F(MainFrameWorkTest, RealTimeALongHistoryNeverStallsTheStart)
{
    constexpr int kEntries = 100000;
    const std::string folder = program.path() + "history/";
    std::filesystem::create_directories(folder);
    const auto name = [](int n) {
        char text[32];
        std::snprintf(text, sizeof text, "lesson%06d.%s", n, n % 2 == 0 ? "mp4" : "mp3");
        return std::string(text);
    };
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPlayHistoryTable, CString(name(0)), FromFsPath(folder + name(0)), "",
                                 "", "", ""));
    theApp.m_userDb.Close();
    {
        CSqliteDb store;
        ASSERT_TRUE(store.Open(theApp.m_strUserDataDbPath, CSqliteDb::ReadWrite));
        ASSERT_TRUE(store.Begin());
        for (int n = 1; n < kEntries; ++n) {
            ASSERT_TRUE(store.Exec("insert into " + theApp.m_strPlayHistoryTable + " values (?, ?, '', '', '', '')",
                                   {CString(name(n)), FromFsPath(folder + name(n))}));
        }
        ASSERT_TRUE(store.Exec("create table filler(k integer primary key, v text)"));
        const CString row(std::string(200, 'x').c_str());
        for (int n = 0; n < 2 * kEntries; ++n)
            ASSERT_TRUE(store.Exec("insert into filler values (?, ?)", {CString(std::to_string(n).c_str()), row}));
        ASSERT_TRUE(store.Commit());
    }
    // As at a start: the store is checked once a session.
    theApp.m_strCheckedUserDataDbPath.Empty();
    for (int n = 0; n < kEntries; ++n) {
        if (n % 10 == 9)
            continue;
        const int fd = ::open((folder + name(n)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }

    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    frame->KillTimer(CMainFrame::kTimerTreeRefresh);
    const testsupport::SStall stall = testsupport::MeasureStall(
        [&] { frame->OnTimer(CMainFrame::kTimerTreeRefresh); },
        [&] { return !frame->IsReadingPlayHistory() && !tree->IsFilling(); }, 120s);
    ASSERT_TRUE(stall.shown);
    const testing::AssertionResult held = testsupport::HeldUnder(stall);
    std::printf("a start with %d history entries: %s\n", kEntries, held.message());
    if (testsupport::kToolkitTimesHeld) {
        EXPECT_TRUE(held);
    }

    EXPECT_EQ(theApp.m_strCheckedUserDataDbPath, theApp.m_strUserDataDbPath) << "the store was never checked";
    wxTreeItemIdValue cookie;
    const wxTreeItemId current = tree->GetFirstChild(tree->GetRootItem(), cookie);
    const wxTreeItemId history = tree->GetNextChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(history.IsOk());
    EXPECT_EQ(FromWx(tree->GetItemText(current)), "当前播放列表");
    EXPECT_EQ(FromWx(tree->GetItemText(history)), "播放历史");
    EXPECT_EQ(tree->GetChildrenCount(history, false), size_t{kEntries / 10 * 9});
    const wxTreeItemId newest = tree->GetFirstChild(history, cookie);
    EXPECT_EQ(FromWx(tree->GetItemText(newest)), CString(name(kEntries - 2)));
    EXPECT_EQ(tree->GetItemImage(newest), CLocalViewTree::kImageVideo);
    EXPECT_EQ(FromWx(tree->GetItemText(tree->GetLastChild(history))), CString(name(0)));
}

// A history entry keeps its file's bytes: a name that is no GB18030 text (a
// Latin-1 byte from another system) shows with a stand-in character, and the
// double click and the pane's commands still find its row and play the file.
TEST_F(MainFrameWorkTest, HistoryEntryNamedInAnotherEncodingIsFoundAgain)
{
    const CString name("Caf\xe9 lesson.mp4");
    program.write("media/Caf\xe9 lesson.mp4", "x");
    const CString path = program.ansi() + "media/" + name;
    ASSERT_TRUE(theApp.PutRecord(theApp.m_strPlayHistoryTable, name, path, "", "", "", ""));

    RefreshTree();
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    const wxTreeItemId history = tree->FindItemByText(tree->GetRootItem(), "播放历史");
    ASSERT_TRUE(history.IsOk());
    ASSERT_EQ(tree->GetChildrenCount(history, false), 1u);
    wxTreeItemIdValue cookie;
    const wxTreeItemId item = tree->GetFirstChild(history, cookie);
    EXPECT_EQ(tree->ItemName(item), name);
    EXPECT_EQ(frame->m_wndPlayListPane->GetItemFilePath(item), path);

    wxEvtHandler player;   // the play request goes nowhere
    tree->SetCommandTarget(&player);
    tree->SetCaret(item);
    tree->OnDoubleClickTick();
    tree->SetCommandTarget(nullptr);
    ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrPlayList[0], path);
}

// ---------------------------------------------------------------------------
// Keys and drops

TEST_F(MainFrameWorkTest, SpaceFollowsTheEngineState)
{
    ASSERT_TRUE(testsupport::OpenClipInMainPlayer(*frame, program.path()));   // play needs a media
    int state = 3;
    frame->m_fnKeyPlayerState = [&] { return state; };
    theApp.m_strPlayState = "OnPlay";
    Key(WXK_SPACE);
    EXPECT_EQ(theApp.m_strPlayState, "OnPause");
    state = 4;
    Key(WXK_SPACE);
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay");
    state = 5;   // stopped: nothing
    theApp.m_strPlayState = "OnStop";
    Key(WXK_SPACE);
    EXPECT_EQ(theApp.m_strPlayState, "OnStop");
}

// Space and the arrows stop at the frame: they never open the menu of a
// focused button or move the lesson text's cursor; other keys go on, and a
// box being typed into keeps every key.
// "显示或隐藏工具栏" hides the ribbon's panels: the ribbon area shrinks to
// its tabs and the lesson text below takes the room, and gets it back.
TEST_F(MainFrameWorkTest, HidingTheRibbonPanelsGivesTheRoomToTheLesson)
{
    wxWindow* lesson = frame->FindView(kViewLesson);
    ASSERT_NE(lesson, nullptr);
    frame->SetSize(wxSize(1200, 700));
    frame->Layout();
    testsupport::RunLoopFor(200ms);
    const int ribbonHeight = frame->m_wndRibbonBar->GetSize().y;
    const int lessonHeight = lesson->GetSize().y;
    // The lesson view is resized by the docking manager once the toolkit
    // has handed the new sizes out.
    const auto lessonHeightBecomes = [&](int height) {
        return testsupport::RunLoopUntil([&] { return lesson->GetSize().y == height; }, 5s);
    };

    Command(kCmdToggleRibbonPanels);
    const int hiddenHeight = frame->m_wndRibbonBar->GetSize().y;
    EXPECT_LT(hiddenHeight, ribbonHeight - 40) << "the tabs alone are left";
    EXPECT_GT(hiddenHeight, 10) << "the tabs stay";
    EXPECT_TRUE(lessonHeightBecomes(lessonHeight + ribbonHeight - hiddenHeight)) << lesson->GetSize().y;
    // Another category's panels, made now, stay hidden too.
    frame->m_pRibbonBar->SetActiveCategory(kCategorySpeech);
    frame->m_pRibbonBar->SetActiveCategory(kCategoryHome);
    frame->Layout();
    EXPECT_EQ(frame->m_wndRibbonBar->GetSize().y, hiddenHeight);

    Command(kCmdToggleRibbonPanels);
    EXPECT_EQ(frame->m_wndRibbonBar->GetSize().y, ribbonHeight);
    EXPECT_TRUE(lessonHeightBecomes(lessonHeight)) << lesson->GetSize().y;
}

// Two quick clicks on 斜体 toggle italic twice: the text ends as it was.
TEST_F(MainFrameWorkTest, TwoQuickClicksOnItalicToggleItTwice)
{
    auto* lesson = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
    ASSERT_NE(lesson, nullptr);
    CRibbonCommandBar* bar = frame->m_wndRibbonBar->FindButtonBar(kCmdFontItalic, 0);
    ASSERT_NE(bar, nullptr);
    testsupport::RunLoopFor(200ms);
    const wxRect rect = bar->GetItemRect(kCmdFontItalic);
    ASSERT_FALSE(rect.IsEmpty());
    const bool italicBefore = lesson->m_richText->StyleGetItalic(0);

    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    testsupport::RunLoopFor(150ms);
    mouse.MouseClick();
    testsupport::RunLoopFor(150ms);
    mouse.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return lesson->m_timers.IsRunning(CQuenlowView::kTimerItalic); }, 2s));
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !lesson->m_timers.IsRunning(CQuenlowView::kTimerItalic); }, 3s));
    EXPECT_EQ(lesson->m_richText->StyleGetItalic(0), italicBefore);
}

// The player's keys act wherever the focus is but in a box being typed
// into, and then go on to the focused window, except to a button (Space
// would press it) and to a lesson text (the caret would leave the
// highlighted sentence).
TEST_F(MainFrameWorkTest, PlayerKeysGoOnExceptToButtonsAndLessonTexts)
{
    frame->m_fnKeyPlayerState = [] { return 5; };
    frame->m_fnKeySkip = [](int64_t) {};
    theApp.m_strPlayState = "OnPause";
    frame->ShowPane(frame->m_wndPlayListPane, true);
    frame->ShowPane(frame->m_wndPlayerPane, true);
    frame->Raise();
    EXPECT_TRUE(CMainFrame::IsTypingTarget(frame->m_dlgSearch->m_editSearch));

    auto* lessonView = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
    ASSERT_NE(lessonView, nullptr);
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* what;
        wxWindow* focus;
        bool goesOn;
    };
    const Case cases[] = {
        {"lesson text", lessonView->m_richText, false},
        {"player button", player->GetButton(CPlayerDlg::IDC_BTN_PLAYPAUSE), false},
        {"application button", frame->m_wndRibbonBar->GetApplicationButton(), false},
        {"local media tree", frame->m_wndPlayListPane->m_wndTree, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(CMainFrame::IsTypingTarget(c.focus));
        c.focus->SetFocus();
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return wxWindow::FindFocus() == c.focus; }, 2s));
        for (int key : {WXK_SPACE, WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN})
            EXPECT_EQ(Key(key), c.goesOn) << key;
        EXPECT_TRUE(Key('a'));
        EXPECT_TRUE(Key(WXK_ESCAPE)) << "Esc outside the compact style is not the player's";
    }
}

// Down in the play list's tree, with the focus there, moves its selection:
// the frame's playback key handling passes the key on.
TEST_F(MainFrameWorkTest, DownInThePlaylistTreeMovesTheSelection)
{
    frame->m_fnKeySkip = [](int64_t) {};
    theApp.m_strPlayState = "OnPause";
    // The start-up steps a second after creation show the play list and
    // fill its tree anew: taken now, so they do not replace the items below
    // while the key is on its way (on a slow run they came after it).
    frame->OnTimer(CMainFrame::kTimerDelayedStartup);
    frame->OnTimer(CMainFrame::kTimerTreeRefresh);
    ASSERT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerTreeRefresh));
    frame->OnPlaylist();
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    wxTreeItemIdValue cookie;
    const wxTreeItemId first = tree->GetFirstChild(tree->GetRootItem(), cookie);
    ASSERT_TRUE(first.IsOk());
    const wxTreeItemId second = tree->GetNextSibling(first);
    ASSERT_TRUE(second.IsOk());
    frame->Raise();
    tree->UnselectAll();
    tree->SelectItem(first);
    tree->SetFocusedItem(first);
    tree->SetFocus();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return wxWindow::FindFocus() == tree; }, 5s));

    wxUIActionSimulator keys;
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return tree->GetFocusedItem() == second; }, 3s))
        << FromWx(tree->GetItemText(tree->GetFocusedItem())).GetString();
}

TEST_F(MainFrameWorkTest, ArrowsSkipAndChangeMediaOnlyWhilePlaying)
{
    std::vector<int64_t> skips;
    frame->m_fnKeySkip = [&](int64_t delta) { skips.push_back(delta); };
    theApp.m_strPlayState = "OnPause";
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN})
        Key(key);
    DrainEvents();
    EXPECT_TRUE(skips.empty());
    EXPECT_TRUE(posted.empty());

    theApp.m_strPlayState = "OnPlay";
    for (int key : {WXK_LEFT, WXK_RIGHT, WXK_UP, WXK_DOWN})
        Key(key);
    DrainEvents();
    EXPECT_EQ(skips, (std::vector<int64_t>{-10000, 10000}));
    EXPECT_EQ(posted, (std::vector<CString>{"HalvikSoftPlayerPlayPre:", "HalvikSoftPlayerPlayNext:"}));
}

TEST_F(MainFrameWorkTest, EscapeLeavesTheCompactPlayerStyleOnly)
{
    bool engineFull = true;
    frame->m_fnKeyPlayerFullscreen = [&] { return engineFull; };
    frame->GetSizer()->Show(frame->m_wndRibbonBar, false);
    frame->GetSizer()->Show(frame->m_wndStatusBar, false);
    theApp.m_bWindowFullScreen = 1;

    // The engine's own full screen keeps the key.
    Key(WXK_ESCAPE);
    EXPECT_EQ(theApp.m_bWindowFullScreen, 1);
    EXPECT_FALSE(frame->m_wndRibbonBar->IsShown());

    engineFull = false;
    Key(WXK_ESCAPE);
    EXPECT_EQ(theApp.m_bWindowFullScreen, 0);
    EXPECT_TRUE(frame->m_wndRibbonBar->IsShown());
    EXPECT_TRUE(frame->m_wndStatusBar->IsShown());
    EXPECT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerShowPlayerPane));
    frame->OnTimer(CMainFrame::kTimerShowPlayerPane);
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayerPane));
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerShowPlayerPane));
}

// Entering the compact player style shows the current sentence at once,
// whole: the lesson text takes the small window's width under the video, its
// lines wrapped, and the Chinese strip is as tall as its text.
TEST_F(MainFrameWorkTest, CompactStyleShowsTheCurrentSentenceWholeAtOnce)
{
    program.write("lesson/talk.srt",
                  "1\r\n00:00:00,500 --> 00:00:06,000\r\n"
                  "Good morning everyone, and welcome to our little English class.\r\n"
                  "\xe6\x97\xa9\xe4\xb8\x8a\xe5\xa5\xbd\xef\xbc\x8c\xe5\xa4\xa7\xe5\xae\xb6\xe5\xa5\xbd\xef\xbc\x8c"
                  "\xe6\xac\xa2\xe8\xbf\x8e\xe6\x9d\xa5\xe5\x88\xb0\xe6\x88\x91\xe4\xbb\xac\xe7\x9a\x84\xe5\xb0\x8f"
                  "\xe8\x8b\xb1\xe8\xaf\xad\xe8\xaf\xbe\xe3\x80\x82\r\n\r\n"
                  "2\r\n00:00:06,000 --> 00:00:12,000\r\nToday we talk about learning a language through short videos.\r\n"
                  "\xe4\xbb\x8a\xe5\xa4\xa9\xe6\x88\x91\xe4\xbb\xac\xe8\xb0\x88\xe8\xb0\x88\xe5\xad\xa6\xe4\xb9\xa0\r\n");
    CQuenlowView* view = ShowSubtitleLesson("lesson/talk.srt");
    ASSERT_NE(view, nullptr);
    view->CreateCaptionDialog();
    frame->ShowPane(frame->m_wndPlayerPane, true);
    frame->Raise();
    wxStyledTextCtrl& text = *view->m_richText;

    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "with Chinese" : "English only");
        theApp.m_strShowChinese = chinese ? "true" : "";
        theApp.m_nCurrentSentence = 0;
        view->SelectSentence(0);
        view->ShowCaptionFor(0);
        theApp.m_bWindowFullScreen = 1;
        frame->DispatchCommand("HalvikSoftPlayerSetMiniStytle:");
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return frame->GetSize().x <= theApp.m_nScreenWidth / 4; }, 5s));
        testsupport::RunLoopUntil([&] { return view->GetScreenRect().width == frame->GetClientSize().x; }, 1s);

        EXPECT_EQ(view->GetScreenRect().width, frame->GetClientSize().x) << "the text has the window's width";
        const wxRect video = frame->m_wndPlayerPane->GetScreenRect();
        EXPECT_LE(video.GetBottom(), view->GetScreenRect().y) << "the video is above the text";
        const wxPoint first = text.PointFromPosition(view->m_nSelStart);
        const wxPoint last = text.PointFromPosition(view->m_nSelEnd - 2);   // the sentence's last character
        EXPECT_GE(first.y, 0);
        EXPECT_LE(last.y + text.TextHeight(0), text.GetClientSize().y) << "the sentence's end is cut off";
        EXPECT_LE(last.x, text.GetClientSize().x) << "the sentence runs past the right edge";
        if (chinese) {
            ASSERT_TRUE(view->m_pShowChnDlg->IsShown());
            EXPECT_GE(view->m_pShowChnDlg->GetSize().y, view->m_pShowChnDlg->HeightFor(view->GetClientSize().x))
                << "the Chinese line is cut";
        }
        theApp.m_bWindowFullScreen = 0;
        frame->DispatchCommand("HalvikSoftPlayerCancelMiniStytle:");
        testsupport::RunLoopUntil([&] { return frame->m_wndRibbonBar->IsShown(); }, 5s);
    }
}

// In the compact player's small window the lit sentence is in sight in every
// layout of the text and in the bilingual list, after a seek back as after
// one ahead: in a paragraph it starts on a row of its own far below the
// paragraph's first.
TEST_F(MainFrameWorkTest, CompactStyleShowsTheLitSentenceInEveryLayout)
{
    std::string srt;
    for (int i = 0; i < 40; ++i) {
        const int start = 1000 * i;
        const auto stamp = [](int ms) {
            char text[32];
            std::snprintf(text, sizeof text, "00:%02d:%02d,%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
            return std::string(text);
        };
        srt += std::to_string(i + 1) + "\r\n" + stamp(start) + " --> " + stamp(start + 900) + "\r\n" +
               "Sentence " + std::to_string(i + 1) + " runs on for a while so that it wraps in a small window.\r\n" +
               "\xe7\xac\xac" + std::to_string(i + 1) + "\r\n\r\n";
    }
    program.write("lesson/long.srt", srt);
    CQuenlowView* view = ShowSubtitleLesson("lesson/long.srt");
    ASSERT_NE(view, nullptr);
    testsupport::AppStateGuard state(&CQuenlowApp::m_strPlaybackStarted, &CQuenlowApp::m_strTextViewMode,
                                     &CQuenlowApp::m_strShowChinese, &CQuenlowApp::m_strDoubleLangShown);
    theApp.m_strPlaybackStarted = "true";
    theApp.m_strTextViewMode = "RTF";   // as a loaded lesson leaves it
    theApp.m_strShowChinese = "";
    frame->ShowPane(frame->m_wndPlayerPane, true);
    theApp.m_bWindowFullScreen = 1;
    frame->DispatchCommand("HalvikSoftPlayerSetMiniStytle:");
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return frame->GetSize().x <= theApp.m_nScreenWidth / 4; }, 5s));
    const std::vector<int> sentences = {14, 27, 28, 3, 39};

    wxStyledTextCtrl& text = *view->m_richText;
    const auto litInSight = [&](wxStyledTextCtrl& shown, int position) {
        const int top = shown.PointFromPosition(position).y;
        return top >= 0 && top + shown.TextHeight(0) <= shown.GetClientSize().y;
    };
    for (const int layout : {kCmdSubtitleMode, kCmdParagraphMode, kCmdBilingualMode}) {
        SCOPED_TRACE(layout);
        wxCommandEvent command(wxEVT_MENU, layout);
        view->ProcessWindowEvent(command);
        ASSERT_TRUE(testsupport::WaitForLessonText(*view));
        for (const int sentence : sentences) {
            SCOPED_TRACE(sentence);
            theApp.m_nCurrentSentence = sentence;
            view->ShowCurrentSentence();
            EXPECT_TRUE(testsupport::RunLoopUntil([&] { return litInSight(text, view->m_nSelStart); }, 2s))
                << "the lit sentence is at " << text.PointFromPosition(view->m_nSelStart).y << " in a text "
                << text.GetClientSize().y << " high";
        }
    }

    frame->OnBilingualView();
    auto* list = dynamic_cast<CDoubleLangFormView*>(frame->FindView(kViewBilingual));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return list->IsShownOnScreen() && list->m_richText->GetLength() > 0; }, 5s));
    for (const int sentence : sentences) {
        SCOPED_TRACE(sentence);
        theApp.m_nCurrentSentence = sentence;
        list->FollowCurrentSentence();
        wxStyledTextCtrl& entries = *list->m_richText;
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return litInSight(entries, entries.GetSelectionStart()); }, 2s))
            << "the lit entry is at " << entries.PointFromPosition(entries.GetSelectionStart()).y << " in a list "
            << entries.GetClientSize().y << " high";
    }
    theApp.m_bWindowFullScreen = 0;
    frame->DispatchCommand("HalvikSoftPlayerCancelMiniStytle:");
}

// The compact player style under a window manager: its small window takes
// the keyboard, and Space and Esc typed there pause and leave the style
// wherever the focus is - the lesson text, the video (the player keeps Esc
// in the pane), or no window at all (the one that had it was hidden).
TEST_F(MainFrameWorkTest, CompactStyleTakesSpaceAndEscFromAnyFocusUnderAWindowManager)
{
    testsupport::WindowManagerSession windowManager;
    ASSERT_TRUE(windowManager.Running());
    int engineState = CVlcPlayer::kStatePlaying;
    frame->m_fnKeyPlayerState = [&] { return engineState; };
    frame->m_fnKeyPlayerFullscreen = [] { return false; };
    frame->ShowPane(frame->m_wndPlayerPane, true);
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    auto* lessonView = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
    ASSERT_NE(lessonView, nullptr);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return testsupport::IsFramedByWindowManager(*frame); }, 10s));

    wxUIActionSimulator input;
    const struct {
        const char* focus;
        std::function<void()> give;
    } cases[] = {
        {"the lesson text", [&] {
             // The X server's keyboard focus too, which the window manager
             // may hand over a moment after the toolkit's.
             EXPECT_TRUE(testsupport::FocusWindow(*lessonView->m_richText));
             EXPECT_TRUE(testsupport::RunLoopUntil(
                 [&] { return wxWindow::FindFocus() == lessonView->m_richText && frame->IsActive(); }, 5s));
         }},
        {"the video, clicked", [&] {
             // The window manager may still be moving the small window: the
             // click is aimed again until it lands on the video.
             for (int attempt = 0; attempt < 5 && wxWindow::FindFocus() != player->m_staticVideo; ++attempt) {
                 const wxRect video = player->m_staticVideo->GetScreenRect();
                 const wxPoint at(video.x + video.width / 2, video.y + video.height / 2);
                 input.MouseMove(at);
                 testsupport::RunLoopUntil([&] { return wxGetMousePosition() == at; }, 2s);
                 input.MouseClick();
                 testsupport::RunLoopUntil([&] { return wxWindow::FindFocus() == player->m_staticVideo; }, 1s);
             }
             // Whether a click focuses the video is the window manager's and
             // the toolkit's affair; the keys must work once it has the focus.
             if (wxWindow::FindFocus() != player->m_staticVideo) {
                 player->m_staticVideo->SetFocus();
                 testsupport::RunLoopUntil([&] { return wxWindow::FindFocus() == player->m_staticVideo; }, 2s);
             }
             EXPECT_EQ(wxWindow::FindFocus(), player->m_staticVideo);
         }},
        {"no window", [&] { gtk_window_set_focus(GTK_WINDOW(frame->GetHandle()), nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.focus);
        // The player's menu command, then the frame performs what it posted.
        posted.clear();
        wxCommandEvent compact(wxEVT_MENU, ID_COMPACT_MODE);
        player->ProcessWindowEvent(compact);
        DrainEvents();
        ASSERT_EQ(posted, std::vector<CString>{"HalvikSoftPlayerSetMiniStytle:"});
        frame->DispatchCommand(posted.back());
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return frame->IsActive(); }, 5s))
            << "the compact window never got the keyboard focus";
        c.give();
        EXPECT_TRUE(testsupport::RunLoopUntil(
            [&] { return wxWindow::FindFocus() != nullptr && wxGetTopLevelParent(wxWindow::FindFocus()) == frame; },
            5s))
            << "no window of the compact window has the focus";

        // The compact window is laid out anew as the window manager settles it.
        testsupport::RunLoopFor(std::chrono::milliseconds(500));
        engineState = CVlcPlayer::kStatePlaying;
        theApp.m_strPlayState = "OnPlay";
        input.Char(WXK_SPACE);
        EXPECT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlayState == "OnPause"; }, 3s))
            << "Space did not pause";
        input.Char(WXK_ESCAPE);
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return theApp.m_bWindowFullScreen == 0; }, 3s))
            << "Esc did not leave the compact style";
        EXPECT_TRUE(frame->m_wndRibbonBar->IsShown());
        theApp.m_bWindowFullScreen = 0;
    }
}

TEST_F(MainFrameWorkTest, DropOfMediaThenFolderPlaysTheMediaAndReportsTheFolder)
{
    program.write("drop/a.mp4", "a");
    program.write("drop/notes.txt", "n");
    program.write("drop/sub/b.mp3", "b");
    theApp.m_strPlayingNetFile = "true";
    theApp.m_nNetFileSize = 99;
    frame->OnDropFiles({program.ansi() + "drop/a.mp4", program.ansi() + "drop/notes.txt", program.ansi() + "drop/sub",
                        program.ansi() + "drop/sub/b.mp3"});
    ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrPlayList[0], program.ansi() + "drop/a.mp4");
    EXPECT_EQ(theApp.m_nPlayIndex, -1);
    EXPECT_EQ(theApp.m_strPlayingNetFile, "");
    EXPECT_EQ(theApp.m_nNetFileSize, 0);
    EXPECT_EQ(TakeMessage(), "不支持文件夹拖放！");
    DrainEvents();
    EXPECT_EQ(posted, (std::vector<CString>{"HalvikSoftPlayerPlayLocalFile:"}));
    EXPECT_NE(frame->GetDropTarget(), nullptr);
}

// A subtitle file dropped while a media is open goes to that media's player,
// as "载入字幕" gives it; the play list stays and nothing else plays. With no
// media open, or with a file of another kind, the caption bar says what is
// wrong instead of "播放文件不存在！".
TEST_F(MainFrameWorkTest, DroppedSubtitleLoadsForTheOpenMediaOrSaysWhy)
{
    testsupport::AppStateGuard guard(&CQuenlowApp::m_strMediaPath, &CQuenlowApp::m_arrPlayList,
                                     &CQuenlowApp::m_strAssBothBasePath);
    theApp.m_strAssBothBasePath = program.ansi() + "AppData/Temp/Script/Both.ass";
    const CString srt = CString(program.write("drop/movie.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n"));
    const CString text = CString(program.write("drop/notes.txt", "n"));
    theApp.m_arrPlayList.RemoveAll();
    theApp.m_arrPlayList.Add(program.ansi() + "Cache/lesson.mp4");
    ASSERT_NE(frame->m_wndPlayerPane, nullptr);
    CPlayerDlg* dlg = frame->m_wndPlayerPane->m_dlgPlayer;
    ASSERT_NE(dlg, nullptr);

    theApp.m_strMediaPath = program.ansi() + "Cache/lesson.mp4";
    frame->OnDropFiles({srt});
    EXPECT_EQ(dlg->m_strGivenSubtitle, srt);
    EXPECT_EQ(TakeMessage(), "");

    dlg->m_strGivenSubtitle.Empty();
    theApp.m_strMediaPath.Empty();
    frame->OnDropFiles({srt});
    EXPECT_EQ(dlg->m_strGivenSubtitle, "");
    EXPECT_EQ(TakeMessage(), kDroppedSubtitleWithoutMediaMessage);

    frame->OnDropFiles({text});
    EXPECT_EQ(TakeMessage(), CString(kDroppedUnknownFileMessage) + "notes.txt");

    DrainEvents();
    EXPECT_TRUE(posted.empty());
    ASSERT_EQ(theApp.m_arrPlayList.GetSize(), 1);
    EXPECT_EQ(theApp.m_arrPlayList[0], program.ansi() + "Cache/lesson.mp4");
}

// No ribbon element opens a file, so the help page names the ways in by the
// labels the learner finds: the player's right-click menu, dropping files on
// the window, and a playlist folder made with the playlist pane's tool (an
// icon whose tooltip names it).
TEST_F(MainFrameWorkTest, HelpPageSaysHowToOpenALessonInTheProgramsOwnWords)
{
    const std::string help = Utf8BytesToAnsi(testsupport::ReadBytes(program.path() + "AppData/Help/Help.html")).str();
    const auto HomeButton = [](int id) {
        for (const SRibbonPlace& place : FindRibbonPlaces(id))
            if (place.category == kCategoryHome)
                return CString(place.text);
        return CString();
    };
    std::unique_ptr<wxMenu> menu = frame->m_wndPlayerPane->m_dlgPlayer->BuildContextMenu();
    CPaneToolBar* tools = frame->m_wndPlayListPane->m_wndToolBar;
    const wxToolBarToolBase* newFolder = tools->FindById(tools->ToolIdOf(kCmdNewPlayFolder));
    ASSERT_NE(newFolder, nullptr);
    struct Label {
        CString text;
        bool shown;   // the program shows it where the page says
    };
    const Label labels[] = {
        {"打开媒体", menu->FindItem(ToWx("打开媒体")) != wxNOT_FOUND},
        {"打开本地媒体", menu->FindItem(ToWx("打开本地媒体")) != wxNOT_FOUND},
        {"载入字幕", menu->FindItem(ToWx("载入字幕")) != wxNOT_FOUND},
        {"创建新的播放目录", FromWx(newFolder->GetShortHelp()) == "创建新的播放目录"},
        {"播放器", HomeButton(kCmdPlayerPane) == "播放器"},
        {"播放列表", HomeButton(kCmdPlaylist) == "播放列表"},
        {"拖到程序窗口", true},
    };
    for (const Label& label : labels) {
        EXPECT_TRUE(label.shown) << AnsiToUtf8Bytes(label.text.view());
        EXPECT_NE(help.find(label.text.str()), std::string::npos) << AnsiToUtf8Bytes(label.text.view());
    }
}

// ---------------------------------------------------------------------------
// Delayed start-up and the update check

TEST_F(MainFrameWorkTest, DelayedStartupWritesTheDesktopShortcutOnce)
{
    const std::string desktop = std::string(getenv("HOME")) + "/Desktop";
    ::mkdir(desktop.c_str(), 0755);
    const std::string file = desktop + "/HalvikEnglish.desktop";
    std::remove(file.c_str());
    program.write("Playlist/talk/learner.srt", "1");

    frame->OnTimer(CMainFrame::kTimerDelayedStartup);
    EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup));
    EXPECT_EQ(theApp.m_strStartupDone, "true");
    EXPECT_EQ(frame->m_pLessonView, frame->GetActiveView());
    EXPECT_TRUE(frame->IsPaneVisible(frame->m_wndPlayListPane));
    const std::string entry = testsupport::ReadBytes(file);
    EXPECT_NE(entry.find("Exec="), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_TRUE(info.st_mode & S_IXUSR);
    // The learner's own subtitle files in the talk folder stay.
    EXPECT_TRUE(FileExists(program.ansi() + "Playlist/talk/learner.srt"));
    // The update server's name comes back without blocking the window.
    EXPECT_TRUE(PumpUntil([&] { return !frame->m_bUpdateHostPending; }, 20s));
}

// 查看 on the help page's ribbon is drawn pressed while the help page shows,
// also after a click on it (which loads the page again): its pixels on the
// screen differ from those of the same button not pressed.
TEST_F(MainFrameWorkTest, ViewHelpShowsPressedWhileTheHelpPageShows)
{
    frame->m_pRibbonBar->SetActiveCategory(4);
    frame->OnChangeRibbonCategory();
    CRibbonCommandBar* bar = frame->m_wndRibbonBar->FindButtonBar(ID_SHOW_HELP_COMMAND);
    ASSERT_NE(bar, nullptr);
    testsupport::RunLoopFor(500ms);
    const wxRect rect = bar->GetItemRect(ID_SHOW_HELP_COMMAND);
    ASSERT_FALSE(rect.IsEmpty());
    const auto onScreen = [&] {
        frame->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        testsupport::RunLoopFor(300ms);
        Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(bar->GetHandle()));
        const wxPoint origin = bar->ClientToScreen(rect.GetPosition());
        XImage* image = XGetImage(display, DefaultRootWindow(display), origin.x, origin.y,
                                  static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), AllPlanes,
                                  ZPixmap);
        std::string pixels;
        for (int y = 0; image && y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
                pixels += std::to_string(XGetPixel(image, x, y)) + ",";
        if (image)
            XDestroyImage(image);
        return pixels;
    };
    const std::string pressed = onScreen();
    {
        // The same button while the help page is not the one shown.
        const testsupport::AppStateGuard guard(&CQuenlowApp::m_strHelpViewMode);
        theApp.m_strHelpViewMode.Empty();
        EXPECT_NE(onScreen(), pressed) << "the button looks the same pressed or not";
    }
    EXPECT_EQ(onScreen(), pressed);

    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    testsupport::RunLoopFor(500ms);
    // Away from the pointer, whose hover look would differ.
    mouse.MouseMove(bar->ClientToScreen(rect.GetPosition()) + wxPoint(0, rect.height + 200));
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return onScreen() == pressed; }, 3s));
}

// The talk search box opens beside the pointer as wide as its edit, and
// never past an edge of the screen.
TEST_F(MainFrameWorkTest, TheSearchBoxOpensInsideTheScreen)
{
    struct Case {
        wxPoint pointer;
        wxPoint expected;
    };
    const wxRect screen(0, 0, 1280, 800);
    const Case cases[] = {
        {{100, 100}, {130, 80}},     // right of the pointer, a little higher
        {{1270, 100}, {1080, 80}},   // at the right edge: moved left to fit
        {{100, 5}, {130, 0}},        // at the top
        {{1279, 799}, {1080, 770}},  // in the corner
    };
    for (const Case& c : cases) {
        const wxRect box = CSearchDlg::PlaceNear(c.pointer, wxSize(200, 30), screen);
        EXPECT_EQ(box, wxRect(c.expected, wxSize(200, 30))) << c.pointer.x << "," << c.pointer.y;
    }

    // A click on 检索 on the screen.
    frame->SetSize(wxDisplay(0u).GetClientArea());
    frame->m_pRibbonBar->SetActiveCategory(1);
    frame->OnChangeRibbonCategory();
    testsupport::RunLoopFor(300ms);
    CRibbonCommandBar* bar = frame->m_wndRibbonBar->FindButtonBar(kCmdSearch);
    ASSERT_NE(bar, nullptr);
    const wxRect rect = bar->GetItemRect(kCmdSearch);
    ASSERT_FALSE(rect.IsEmpty());
    wxUIActionSimulator mouse;
    mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    testsupport::RunLoopFor(100ms);
    mouse.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return frame->m_dlgSearch->IsShownOnScreen(); }, 2s));
    testsupport::RunLoopFor(300ms);
    const wxRect shown = frame->m_dlgSearch->GetScreenRect();
    EXPECT_EQ(shown.GetSize(), wxSize(200, 30));
    EXPECT_TRUE(wxDisplay(0u).GetGeometry().Contains(shown))
        << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
    // And drawn on top: the empty edit is light on the screen.
    const auto lightPixels = [&] {
        Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(frame->GetHandle()));
        XImage* image = XGetImage(display, DefaultRootWindow(display), shown.x + 5, shown.y + 5,
                                  static_cast<unsigned>(shown.width - 10), static_cast<unsigned>(shown.height - 10),
                                  AllPlanes, ZPixmap);
        int light = 0;
        for (int y = 0; image && y < shown.height - 10; ++y)
            for (int x = 0; x < shown.width - 10; ++x)
                light += (XGetPixel(image, x, y) & 0xFF) > 200 ? 1 : 0;
        if (image)
            XDestroyImage(image);
        return light;
    };
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return lightPixels() > (shown.width - 10) * (shown.height - 10) / 2; }, 3s))
        << lightPixels();
    frame->m_dlgSearch->Hide();
}

class MainFrameUpdateCheckTest : public MainFrameWorkTest {
protected:
    void UseServer(int port)
    {
        program.write("AppData/CommonData/Product.cfg",
                      "ProductId=P1\nUpdateServerHost=127.0.0.1\nUpdateServerPort=" + std::to_string(port) + "\n");
        theApp.m_strProductId = "P1";
        frame->m_fnNetworkConnected = [this] { return m_bNetwork; };
    }

    CString Caption() const { return frame->m_wndCaptionBar->GetText(); }

    // Runs the check that the update command starts against the server and
    // returns the message that takes the place of its "please wait" notice.
    CString RunCheck(CLoopbackServer& server)
    {
        UseServer(server.port());
        Command(kCmdUpdateSoft);
        // The learner sees at once that the check runs.
        EXPECT_EQ(frame->m_wndCaptionBar->GetText(), CMainFrame::kUpdateCheckRunningText);
        EXPECT_TRUE(frame->m_wndCaptionBar->IsShown());
        // The window is never kept waiting for the network.
        EXPECT_LT(testsupport::HeldMs([&] { frame->OnTimer(CMainFrame::kTimerUpdateCheck); }),
                  testsupport::TimeAllowance(500ms).count());
        EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerUpdateCheck));
        EXPECT_TRUE(PumpUntil([&] { return !frame->IsUpdateCheckRunning(); }));
        EXPECT_TRUE(PumpUntil([&] { return Caption() != CMainFrame::kUpdateCheckRunningText; }));
        EXPECT_EQ(TakeMessage(), "") << "nothing waits behind the notice";
        return Caption();
    }

    // Whether the stand-in says the machine has a network.
    bool m_bNetwork = true;

    bool UpdateQueued()
    {
        const CStringArray& queue = frame->m_downloaderExchange.Queue();
        for (int i = 0; i < queue.GetSize(); ++i) {
            if (queue[i] == "HalvikSoftUpdate: ")
                return true;
        }
        return false;
    }
};

TEST_F(MainFrameUpdateCheckTest, MissingLocalFileOffersTheUpdate)
{
    DeleteFile(theApp.m_strUpdateDataPath);
    CLoopbackServer server([](const std::string&) { return Reply(200, "0"); });
    EXPECT_EQ(RunCheck(server), "检测到软件有可更新项，正在更新......");
    EXPECT_TRUE(UpdateQueued());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].substr(server.requests()[0].find(' ') + 1), "/update/P1/update.data");
}

// The downloader leaves how the update download ended; the frame watches for
// it and tells the learner, or says so when the downloader went away silent.
TEST_F(MainFrameUpdateCheckTest, TheUpdateDownloadsEndIsTold)
{
    struct Case {
        const char* what;
        std::optional<SUpdateDownloadEnd> left;   // nothing: the downloader never writes
        CString told;
    };
    const Case cases[] = {
        {"done", SUpdateDownloadEnd {true, ""}, "软件更新下载完成。"},
        {"a failure with its cause", SUpdateDownloadEnd {false, "服务器回答 404"}, "软件更新下载失败：服务器回答 404"},
        {"a downloader gone without a word", std::nullopt, "软件更新下载失败：下载程序没有运行"},
    };
    const CString result = UpdateResultPath(theApp.m_strAppDir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
        frame->m_downloaderExchange.ClearQueue();
        DeleteFile(theApp.m_strUpdateDataPath);
        ASSERT_TRUE(WriteUpdateResult(result, SUpdateDownloadEnd {false, "an earlier run's"}));
        CLoopbackServer server([](const std::string&) { return Reply(200, "7"); });
        EXPECT_EQ(RunCheck(server), "检测到软件有可更新项，正在更新......");
        ASSERT_TRUE(UpdateQueued());
        ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerUpdateDownloadWatch));
        frame->OnTimer(CMainFrame::kTimerUpdateDownloadWatch);
        DrainEvents();
        EXPECT_EQ(Caption(), "检测到软件有可更新项，正在更新......") << "an earlier run's result is not this one";

        if (c.left)
            ASSERT_TRUE(WriteUpdateResult(result, *c.left));
        else
            frame->m_downloaderExchange.isDownloaderRunning = [] { return false; };
        for (int tick = 0; tick < 10 && frame->IsTimerRunning(CMainFrame::kTimerUpdateDownloadWatch); ++tick)
            frame->OnTimer(CMainFrame::kTimerUpdateDownloadWatch);
        EXPECT_FALSE(frame->IsTimerRunning(CMainFrame::kTimerUpdateDownloadWatch));
        // The end replaces the notice that the update is under way.
        EXPECT_TRUE(PumpUntil([&] { return Caption() == c.told; }, 2s)) << Caption().str();
        EXPECT_FALSE(FileExists(result));
    }
}

TEST_F(MainFrameUpdateCheckTest, EqualLengthNeedsNoUpdate)
{
    program.write("AppData/CommonData/update.data", "12345");
    CLoopbackServer server([](const std::string&) { return Reply(200, "5"); });
    EXPECT_EQ(RunCheck(server), "您的软件不需要更新。");
    EXPECT_FALSE(UpdateQueued());
}

TEST_F(MainFrameUpdateCheckTest, NoNetworkIsSaidBeforeAnyRequest)
{
    m_bNetwork = false;
    CLoopbackServer server([](const std::string&) { return Reply(200, "0"); });
    EXPECT_EQ(RunCheck(server), "您的电脑没有联网，不能更新！");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(UpdateQueued());
}

TEST_F(MainFrameUpdateCheckTest, NotFoundIsTheServersAnswer)
{
    CLoopbackServer server([](const std::string&) { return Reply(404, "5"); });
    EXPECT_EQ(RunCheck(server), "更新服务器 127.0.0.1:" + CString(std::to_string(server.port())) +
                                    " 回答 404 找不到文件（/update/P1/update.data），不能更新！");
    EXPECT_FALSE(UpdateQueued());
}

// The learner clicks 更新软件: the notice that the check runs shows at once,
// and the verdict takes its place within seconds whatever the server does,
// while the check takes no more of the server's body than it needs.
TEST_F(MainFrameUpdateCheckTest, AClickOnUpdateShowsTheOutcomeWithinSeconds)
{
    SReply endless;   // about 5 GiB at 2 MB/s, without a length
    endless.generated = int64_t{5} << 30;
    endless.unannounced = true;
    endless.pieceGap = 30ms;
    SReply announced;
    announced.generated = 20 << 20;
    announced.pieceGap = 30ms;
    struct Case {
        const char* what;
        const char* localCopy;   // null: none
        std::optional<SReply> reply;   // none: nobody listens at the server's port
        CString told;            // "PORT" stands for the port
    };
    const Case cases[] = {
        {"up to date", "12345", Reply(200, "5"), "您的软件不需要更新。"},
        {"a new version", nullptr, Reply(200, "5"), "检测到软件有可更新项，正在更新......"},
        {"a new version of 20 MB", "12345", announced, "检测到软件有可更新项，正在更新......"},
        {"no length", nullptr, endless, "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小）"},
        {"no length beside a local copy", "12345", endless,
         "检测到软件有可更新项，正在更新......（服务器没有告知更新文件的大小，收到的内容已超过本地文件的5字节）"},
        {"404", "12345", Reply(404, "9"),
         "更新服务器 127.0.0.1:PORT 回答 404 找不到文件（/update/P1/update.data），不能更新！"},
        {"500", "12345", Reply(500, "9"),
         "更新服务器 127.0.0.1:PORT 回答 500 服务器内部错误（/update/P1/update.data），不能更新！"},
        {"refused", "12345", std::nullopt, "无法建立与服务器连接，不能更新！（更新服务器 127.0.0.1:PORT 拒绝连接）"},
    };
    // The automatic check at start-up, which asks the server of the
    // settings then, is over before the server is set.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return !frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup) && !frame->m_bUpdateHostPending; }, 20s));
    frame->m_pRibbonBar->SetActiveCategory(4);
    frame->OnChangeRibbonCategory();
    testsupport::RunLoopFor(300ms);
    CRibbonCommandBar* bar = frame->m_wndRibbonBar->FindButtonBar(kCmdUpdateSoft);
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFile(theApp.m_strUpdateDataPath);
        if (c.localCopy)
            program.write("AppData/CommonData/update.data", c.localCopy);
        // No downloader runs here: an update handed to it is not waited for.
        frame->m_downloaderExchange.ClearQueue();
        frame->KillTimer(CMainFrame::kTimerUpdateDownloadWatch);
        std::optional<CLoopbackServer> server;
        int port = 0;
        if (!c.reply) {
            CLoopbackServer gone([](const std::string&) { return Reply(200, "5"); }, 0);
            port = gone.port();
        } else {
            server.emplace([&](const std::string&) { return *c.reply; }, 4, 30s);
            port = server->port();
        }
        UseServer(port);
        CString told = c.told;
        told.Replace("PORT", CString(std::to_string(port)));

        const wxRect rect = bar->GetItemRect(kCmdUpdateSoft);
        ASSERT_FALSE(rect.IsEmpty());
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        testsupport::RunLoopFor(100ms);
        const auto clicked = std::chrono::steady_clock::now();
        mouse.MouseClick();
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return Caption() == CMainFrame::kUpdateCheckRunningText; }, 2s))
            << Caption().str();
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return Caption() == told; }, 10s)) << Caption().str();
        EXPECT_LT(std::chrono::steady_clock::now() - clicked, testsupport::TimeAllowance(3s));
        EXPECT_TRUE(frame->IsCaptionBarShown());
        EXPECT_EQ(UpdateQueued(), c.told.Find("检测到软件有可更新项") == 0);
        testsupport::RunLoopUntil([&] { return !frame->IsUpdateCheckRunning(); }, 5s);
        if (server) {
            EXPECT_LT(server->bodyBytesSent(), 1 << 20) << "the check reads what it needs";
        }
    }
}

// The learner's check and the one at start-up, put to one host that answers
// late, with or without a length: they come to one verdict, each within
// seconds of the answer, and neither takes much of a large body.
TEST_F(MainFrameUpdateCheckTest, BothChecksAgreeOnALateAnswerAndReadLittleOfIt)
{
    using Clock = std::chrono::steady_clock;
    SReply announced;   // 40 MB with its length
    announced.generated = 40 << 20;
    announced.pieceGap = 12ms;
    SReply small = Body("12345");   // as long as the local copy, without a length
    small.unannounced = true;
    SReply large = announced;       // 40 MB at about 5 MB/s, without a length
    large.unannounced = true;
    struct Kind {
        const char* what;
        const SReply& reply;
        std::string localCopy;
        EAutoUpdateResult verdict;
    };
    const Kind kinds[] = {
        {"a length", announced, "12345", EAutoUpdateResult::NewVersion},
        {"no length, a small local copy", small, "12345", EAutoUpdateResult::UpToDate},
        {"no length, a 20 MB local copy", large, std::string(20 << 20, 'u'), EAutoUpdateResult::NewVersion},
    };
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return !frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup) && !frame->m_bUpdateHostPending; }, 20s));
    const testsupport::AppStateGuard guard(&CQuenlowApp::m_strUpdateServerHost);
    theApp.m_strUpdateServerHost = "127.0.0.1";
    for (const Kind& kind : kinds) {
        for (const auto delay : {0s, 1s, 3s, 6s}) {
            SCOPED_TRACE(std::string(kind.what) + ", answered after " + std::to_string(delay.count()) + " s");
            program.write("AppData/CommonData/update.data", kind.localCopy);
            frame->m_downloaderExchange.ClearQueue();
            frame->KillTimer(CMainFrame::kTimerUpdateDownloadWatch);
            std::mutex lock;
            std::vector<Clock::time_point> answers;
            CLoopbackServer server(
                [&](const std::string&) {
                    std::this_thread::sleep_for(delay);
                    const std::lock_guard<std::mutex> hold(lock);
                    answers.push_back(Clock::now());
                    return kind.reply;
                },
                4, 60s, EAnswering::EachAtOnce);
            UseServer(server.port());
            auto* automatic = new CUpdateDlg;
            ASSERT_TRUE(automatic->Create(frame));

            frame->StartManualUpdateCheck();
            automatic->StartUpdateCheck("", "");
            std::optional<Clock::time_point> manualEnd, automaticEnd;
            bool queued = false;
            EXPECT_TRUE(testsupport::RunLoopUntil([&] {
                if (!manualEnd && !frame->IsUpdateCheckRunning()) {
                    manualEnd = Clock::now();
                    queued = UpdateQueued();   // before the queue is handed over
                }
                if (!automaticEnd && automatic->m_nUpdateCheckResult >= 0)
                    automaticEnd = Clock::now();
                return manualEnd && automaticEnd;
            }, 30s));
            EXPECT_EQ(queued, kind.verdict == EAutoUpdateResult::NewVersion);
            EXPECT_EQ(automatic->m_nUpdateCheckResult, static_cast<int>(kind.verdict));
            // The learner reads the manual check's verdict, after the
            // automatic one's notice when that came first.
            const CString told = kind.verdict == EAutoUpdateResult::NewVersion ? "检测到软件有可更新项" : "您的软件不需要更新。";
            EXPECT_TRUE(testsupport::RunLoopUntil([&] { return Caption().Find(told) == 0; }, 12s)) << Caption().str();
            {
                const std::lock_guard<std::mutex> hold(lock);
                ASSERT_EQ(answers.size(), 2u) << "one request each";
                const Clock::time_point answered = std::max(answers[0], answers[1]);
                if (manualEnd) {
                    EXPECT_LT(*manualEnd - answered, testsupport::TimeAllowance(3s));
                }
                if (automaticEnd) {
                    EXPECT_LT(*automaticEnd - answered, testsupport::TimeAllowance(3s));
                }
            }
            for (const int64_t sent : server.bodyBytes())
                EXPECT_LT(sent, 1 << 20) << "body bytes the host sent to one check";
            automatic->Destroy();
            DrainEvents();
        }
    }
}

} // namespace
