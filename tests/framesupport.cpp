/*
 * Helpers for main-frame tests. They show a frame on a freshly reset document, pump the event loop
 * until lesson loading or the play list tree has settled, check that status bar elements fit, and
 * build a clip with a matching subtitle file. PlayingFrameTest wraps one frame per test. Its SetUp
 * writes the player config, moves into the program folder and shows the frame. Its TearDown closes
 * the frame, destroys the remaining windows and restores the previous working folder.
 */
#include "tests/framesupport.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "core/quenlow.h"
#include "platform/file.h"
#include "frame/appwindows.h"
#include "frame/mainfrm.h"
#include "frame/ribbonstatusbar.h"
#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "lesson/quenlowview.h"
#include "ui/wxtext.h"
#include "playback/vlcplayer.h"
#include "tests/lessonmedia.h"

namespace testsupport {

ELessonLoadResult LoadLessonIntoView(CQuenlowView& view)
{
    // Stays empty until the load callback fires; if it never fires within 30 seconds, a failure is
    // recorded and a default ELessonLoadResult is returned.
    std::optional<ELessonLoadResult> result;
    view.LoadSubtitleFile([&result](ELessonLoadResult loaded) { result = loaded; });
    EXPECT_TRUE(PumpUntil([&] { return result.has_value(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(WaitForLessonText(view));
    return result.value_or(ELessonLoadResult{});
}

bool WaitForLessonText(CQuenlowView& view)
{
    return PumpUntil([&] { return !view.IsLoadingLesson() && !view.IsTextBusy(); }, std::chrono::seconds(30));
}

// Returns an empty string when every element is shown inside the given rectangle and each pane's
// visible text keeps all digits of its full text and fits its width. Otherwise it describes the
// first element that breaks one of these rules.
std::string StatusBarCut(CRibbonStatusBar& bar, const wxRect& within)
{
    // Compares digits only. If a pane's full text is "12:05" and it shows "12:0", the digits 1205
    // and 120 differ, so the cut is reported.
    const auto figures = [](const CString& text) {
        std::string digits;
        for (const char c : std::string(text.GetString()))
            if (c >= '0' && c <= '9')
                digits += c;
        return digits;
    };
    for (const int id : bar.GetElementIds()) {
        wxWindow* element = bar.FindElement(id);
        // Ids with no plain element are looked up as sliders.
        if (element == nullptr)
            element = bar.FindSlider(id);
        const wxRect rect = element->GetScreenRect();
        const std::string name = "element " + std::to_string(id);
        if (!element->IsShownOnScreen() || !within.Contains(rect))
            return name + " at " + std::to_string(rect.x - within.x) + "+" + std::to_string(rect.width) +
                   " out of the " + std::to_string(within.width) + " pixels";
        auto* pane = dynamic_cast<CStatusBarPane*>(element);
        if (pane == nullptr)
            continue;
        const CString shown = pane->GetShownText();
        const std::string text = pane->GetText().GetString();
        // A pane with an icon needs 16 DIP more than its text extent.
        const int icon = pane->GetIconId() != kIconNone ? pane->FromDIP(16) : 0;
        if (figures(shown) != figures(pane->GetText()) || shown.IsEmpty() != text.empty())
            return name + " shows \"" + shown.GetString() + "\" of \"" + text + "\"";
        if (icon + pane->GetTextExtent(ToWx(shown)).x > rect.width)
            return name + ": \"" + text + "\" is wider than its " + std::to_string(rect.width) + " pixels";
    }
    return {};
}

CMainFrame* ShowTestFrame(const CString& programFolder, CQuenlowDoc& document)
{
    // Resets the document first so each frame starts on an empty document.
    document.OnNewDocument();
    auto* frame = new CMainFrame(programFolder);
    // On failure the frame is destroyed and nullptr is returned, so callers must check the result.
    if (!frame->Create(&document)) {
        ADD_FAILURE() << "the main frame cannot be created";
        frame->Destroy();
        return nullptr;
    }
    frame->Show();
    return frame;
}

void DestroyApplicationWindows()
{
    // Drains before and after so that events queued for windows being destroyed are handled.
    DrainEvents();
    DestroyAppWindows();
    DrainEvents();
}

bool WaitForPlayListTree(CMainFrame& frame)
{
    return PumpUntil([&] { return !frame.IsReadingPlayHistory() && !frame.m_wndPlayListPane->m_wndTree->IsFilling(); });
}

bool RefreshPlayListTree(CMainFrame& frame)
{
    frame.RefreshLocalMediaTree();
    return WaitForPlayListTree(frame);
}

bool OpenClipInMainPlayer(CMainFrame& frame, const std::string& folderFs)
{
    CVlcPlayer* player = frame.GetMainPlayer();
    if (!player)
        return false;
    const std::string clip = folderFs + "/clip.mp4";
    MakeClip(clip, 2);
    return player->OpenFile(clip.c_str());
}

void PlayingFrameTest::SetUp()
{
    m_appState.KeepHandOvers().Keep(&CQuenlowApp::m_strPanHomeUrl);
    program.write("AppData/CommonData/Player.cfg", engineConfig);
    char cwd[4096];
    // Saved only when getcwd succeeds; TearDown restores the folder only when it is nonempty.
    if (getcwd(cwd, sizeof cwd))
        m_previousFolder = cwd;
    ASSERT_EQ(chdir(program.path().c_str()), 0);
    frame = ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    // The frame sees the downloader as running and every program start as succeeding.
    frame->m_downloaderExchange.isDownloaderRunning = [] { return true; };
    frame->m_downloaderExchange.startProgram = [](const CString&) { return true; };
}

void PlayingFrameTest::TearDown()
{
    if (frame)
        frame->Close(true);
    DestroyApplicationWindows();
    theApp.m_arrPlayList.RemoveAll();
    theApp.ClearSentenceModel();
    if (!m_previousFolder.empty()) {
        EXPECT_EQ(chdir(m_previousFolder.c_str()), 0);
    }
}

CVlcPlayer& PlayingFrameTest::Player() { return *frame->GetMainPlayer(); }

CString PlayingFrameTest::MakeStory(const std::string& name, const std::vector<std::string>& lines, int seconds)
{
    const std::string mediaFs = program.path() + name + ".mp4";
    MakeClip(mediaFs, seconds);
    std::string srt;
    // Minutes and hours are fixed at zero. For example, 2500 ms prints "00:00:02,500", and starts
    // of 60000 ms or more would print seconds above 59.
    const auto stamp = [](int ms) {
        char text[32];
        std::snprintf(text, sizeof text, "00:00:%02d,%03d", ms / 1000, ms % 1000);
        return std::string(text);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const int start = StoryStart(static_cast<int>(i));
        // Cues are numbered from 1, start at StoryStart(i) and last kStoryLine. Each holds the
        // given line and then "第n句".
        srt += std::to_string(i + 1) + "\r\n" + stamp(start) + " --> " + stamp(start + kStoryLine) + "\r\n" +
               lines[i] + "\r\n第" + std::to_string(i + 1) + "句\r\n\r\n";
    }
    program.write(name + ".srt", srt);
    return FromFsPath(mediaFs);
}

} // namespace testsupport
