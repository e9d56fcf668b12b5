// What the window shows while a lesson plays, driven as a learner drives it:
// real clicks on the ribbon and the text, real keys through the X server,
// the ribbon's picture read off the screen. A clip plays in real time with a
// lesson written beside it; the window's own timers run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "controls/bitslider.h"
#include "controls/btnst.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "frame/ribbonlayout.h"
#include "frame/ribbonstatusbar.h"
#include "lesson/core/lessonloader.h"
#include "lesson/doublelangformview.h"
#include "lesson/quenlowview.h"
#include "platform/file.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/videowindow.h"
#include "playback/vlcplayer.h"
#include "ui/showchndlg.h"
#include "tests/appstateguard.h"
#include "tests/busycores.h"
#include "tests/framesupport.h"
#include "tests/heldtime.h"
#include "tests/largelesson.h"
#include "tests/lessonmedia.h"
#include "tests/testsupport.h"
#include "tests/windowhold.h"
#include "ui/wxtext.h"
#include "vocabulary/detailwordpane.h"

namespace {

using namespace std::chrono_literals;

using testsupport::RunLoopUntil;

class WindowStateTest : public testsupport::PlayingFrameTest {
protected:
    void SetUp() override
    {
        PlayingFrameTest::SetUp();
        if (std::system("command -v ffmpeg > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "ffmpeg is needed to make the media";
    }

    void TearDown() override
    {
        theApp.m_strPointRead.Empty();
        if (frame && frame->GetMainPlayer())
            Player().Stop();
        PlayingFrameTest::TearDown();
    }

    // Plays `media` through the local play request, as the media tree does,
    // and lets the window's timers open it: true once it plays with its
    // lesson in the text.
    bool OpenAndPlay(const CString& media)
    {
        theApp.m_arrPlayList.RemoveAll();
        theApp.m_arrPlayList.Add(media);
        theApp.m_nPlayIndex = 0;
        frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
        return RunLoopUntil(
            [&] {
                const CQuenlowView* view = LessonView();
                return view != nullptr && !view->IsLoadingLesson() && !view->IsTextBusy() &&
                       theApp.m_strPlaybackStarted == "true" && Player().GetState() == CVlcPlayer::kStatePlaying &&
                       StatusText(kStatusPlayStateElement) == "播放中";
            },
            20s);
    }

    CQuenlowView* LessonView() { return dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson)); }

    // True once `view` is the central view again, rebuilt in `layout`.
    std::function<bool()> TextShownIn(CQuenlowView* view, const char* layout)
    {
        return [this, view, layout] {
            return frame->GetActiveView() == view && theApp.m_strTextLayout == layout && !view->IsTextBusy();
        };
    }
    CString StatusText(int id) { return frame->m_wndStatusBar->FindElement(id)->GetText(); }
    bool StatusEnabled(int id) { return frame->m_wndStatusBar->FindElement(id)->IsEnabled(); }

    // Moves the pointer to `at` as a learner does, and waits until it is there.
    static void MovePointer(const wxPoint& at)
    {
        wxUIActionSimulator mouse;
        mouse.MouseMove(at);
        ASSERT_TRUE(RunLoopUntil([&] { return wxGetMousePosition() == at; }, 2s));
    }

    // The pointer off the ribbon and the text, where resting changes nothing:
    // on the status bar's sentence counter.
    void MovePointerAway()
    {
        const wxRect counter = frame->m_wndStatusBar->FindElement(kStatusSentenceElement)->GetScreenRect();
        MovePointer(counter.GetPosition() + wxSize(counter.width / 2, counter.height / 2));
    }

    // A real click on line `line` of the lesson text, the pointer brought
    // there as a learner's is, once point-read has marked the sentence.
    static void ClickSentence(CQuenlowView& view, int line)
    {
        wxStyledTextCtrl& text = *view.m_richText;
        const wxPoint onLine = text.ClientToScreen(text.PointFromPosition(text.PositionFromLine(line) + 2)) +
                               wxSize(2, text.TextHeight(line) / 2);
        MovePointer(onLine - wxSize(6, 0));
        MovePointer(onLine);
        ASSERT_TRUE(RunLoopUntil([&] { return view.m_nPointSentence == line; }, 3s));
        wxUIActionSimulator().MouseClick();
    }

    // A real click on the main part of ribbon button `id` of 主页, once it
    // shows enabled (the ribbon takes a command's state at idle times).
    void ClickRibbonButton(int id)
    {
        PointAtRibbonButton(id);
        ASSERT_FALSE(HasFatalFailure());
        wxUIActionSimulator mouse;
        mouse.MouseClick();
    }
    // The pointer on that button, ready for the click.
    void PointAtRibbonButton(int id)
    {
        frame->m_pRibbonBar->SetActiveCategory(kCategoryHome);
        CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(id, kCategoryHome);
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(RunLoopUntil([&] { return bar->IsButtonEnabled(id); }, 5s));
        const wxRect rect = bar->GetItemRect(id);
        // The upper part of a large button (its picture) is its main part.
        MovePointer(bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + std::min(rect.height / 2, 16))));
    }

    // A real key pressed while `focused` has the keyboard; returns once the
    // key has reached the window (the program's key handling has run).
    static void PressKey(int key, wxWindow& focused)
    {
        int seen = 0;
        const auto count = [&](wxKeyEvent& event) {
            if (event.GetKeyCode() == key)
                ++seen;
            event.Skip();
        };
        focused.Bind(wxEVT_CHAR_HOOK, count);
        wxUIActionSimulator keys;
        keys.Char(key);
        EXPECT_TRUE(RunLoopUntil([&] { return seen > 0; }, 3s)) << "the key never reached the window";
        focused.Unbind(wxEVT_CHAR_HOOK, count);
        testsupport::DrainEvents();   // what the key posted
    }

    // The colour of ribbon button `id` near its lower left corner, where a
    // button shows whether it is lit, as the X server shows it.
    static wxColour ButtonCornerColour(CRibbonCommandBar& bar, int id)
    {
        const wxImage image = testsupport::GrabFromScreen(bar);
        const wxRect rect = bar.GetItemRect(id);
        const wxPoint at(rect.x + 3, rect.GetBottom() - 3);
        if (!image.IsOk() || !wxRect(image.GetSize()).Contains(at))
            return wxNullColour;
        return wxColour(image.GetRed(at.x, at.y), image.GetGreen(at.x, at.y), image.GetBlue(at.x, at.y));
    }
};

// 启用点读 shows whether it is on. While it is, play, pause and stop wait -
// the status bar's buttons show disabled, Space changes nothing, the player's
// own buttons are disabled - and the text follows whatever plays: the
// lesson, when point-read was switched on while it played; a clicked
// sentence, until playback pauses at its end. Switched off, the button goes
// out and the lesson plays on, followed.
TEST_F(WindowStateTest, PointReadShowsItsStateHoldsTheTransportAndTheTextFollows)
{
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us.", "Three boats sailed by.",
                                              "Then repeat it out loud.", "Five stars came out."});
    ASSERT_TRUE(OpenAndPlay(media));
    CQuenlowView* view = LessonView();
    CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(kCmdPointRead, kCategoryHome);
    ASSERT_NE(bar, nullptr);
    MovePointerAway();
    ASSERT_TRUE(RunLoopUntil([&] { return ButtonCornerColour(*bar, kCmdPointRead).IsOk(); }, 3s));
    const wxColour unlit = ButtonCornerColour(*bar, kCmdPointRead);
    const auto lit = [&] { return ButtonCornerColour(*bar, kCmdPointRead) != unlit; };

    ClickRibbonButton(kCmdPointRead);
    ASSERT_TRUE(RunLoopUntil([] { return theApp.m_strPointRead == "true"; }, 3s)) << "the click did not reach it";
    MovePointerAway();
    EXPECT_TRUE(RunLoopUntil([&] { return bar->IsButtonChecked(kCmdPointRead) && lit(); }, 3s))
        << "the point-read button does not show that it is on";

    // Switched on while the lesson plays: it plays on, followed.
    const int before = theApp.m_nCurrentSentence;
    EXPECT_TRUE(RunLoopUntil([&] { return theApp.m_nCurrentSentence > before; }, 10s))
        << "the text froze at sentence " << before << ", the player at " << Player().GetTime();
    EXPECT_EQ(StatusText(kStatusSentenceElement).Find(CString("第") + std::to_string(theApp.m_nCurrentSentence + 1).c_str()),
              0)
        << StatusText(kStatusSentenceElement).GetString();

    // The transport waits.
    EXPECT_TRUE(RunLoopUntil(
        [&] { return !StatusEnabled(kCmdPlay) && !StatusEnabled(kCmdPause) && !StatusEnabled(kCmdStop); }, 3s))
        << "play, pause or stop offered while point-read is on";
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_richText));
    PressKey(WXK_SPACE, *view->m_richText);
    EXPECT_EQ(theApp.m_strPlayState, "OnPlay") << "Space paused";

    // A click on sentence 4 plays it and pauses at its end, the sentence lit
    // throughout; Space does not play on from there.
    const int line = 3;
    ClickSentence(*view, line);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetTime() < StoryStart(line); }, 5s)) << Player().GetTime();
    bool leftTheSentence = false;
    ASSERT_TRUE(RunLoopUntil(
        [&] {
            leftTheSentence = leftTheSentence || theApp.m_nCurrentSentence != line;
            return theApp.m_strPlayState == "OnPause";
        },
        15s));
    EXPECT_FALSE(leftTheSentence) << "the clicked sentence did not stay lit while it played";
    EXPECT_GE(Player().GetTime(), StoryStart(line) + kStoryLine - 300);
    EXPECT_EQ(theApp.m_nCurrentSentence, line);
    const int64_t pausedAt = Player().GetTime();
    MovePointerAway();
    PressKey(WXK_SPACE, *view->m_richText);
    EXPECT_EQ(theApp.m_strPlayState, "OnPause") << "Space played on past the clicked sentence";
    EXPECT_FALSE(StatusEnabled(kCmdPlay));
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    player->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(player->GetButton(CPlayerDlg::IDC_BTN_PLAYPAUSE)->IsEnabled());
    EXPECT_FALSE(player->GetButton(CPlayerDlg::IDC_BTN_STOP)->IsEnabled());
    EXPECT_LT(Player().GetTime(), pausedAt + 200) << "the player played on";

    // Off: the button goes out and the lesson plays on, followed.
    ClickRibbonButton(kCmdPointRead);
    MovePointerAway();
    EXPECT_TRUE(RunLoopUntil([&] { return !bar->IsButtonChecked(kCmdPointRead) && !lit(); }, 3s))
        << "the point-read button still shows on";
    EXPECT_TRUE(RunLoopUntil([&] { return theApp.m_nCurrentSentence == line + 1; }, 5s))
        << "the lesson did not play on, followed";
    EXPECT_TRUE(RunLoopUntil([&] { return StatusEnabled(kCmdPause) && StatusEnabled(kCmdStop); }, 3s));
    player->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(player->GetButton(CPlayerDlg::IDC_BTN_PLAYPAUSE)->IsEnabled());
}

// Space pauses and plays from the main window whatever layout button was
// clicked last, the ones that put the bilingual list in the lesson text's
// place or the text back (hiding the window that had the keyboard) too.
TEST_F(WindowStateTest, SpaceActsAfterEveryLayoutClick)
{
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us.", "Three boats sailed by.",
                                              "Four cats slept.", "Five stars came out."});
    ASSERT_TRUE(OpenAndPlay(media));
    CQuenlowView* view = LessonView();
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_richText));
    const auto listShown = [&] { return frame->IsBilingualListShown(); };
    const auto textIn = [&](const char* layout) { return TextShownIn(view, layout); };
    const struct {
        int button;
        std::function<bool()> shown;
        const char* why;
    } rows[] = {
        {kCmdParagraphMode, textIn("para"), "the text rebuilt as paragraphs"},
        {kCmdBilingualListView, listShown, "the list takes the place of the text that had the keyboard"},
        {kCmdSubtitleMode, textIn("script"), "the text comes back in place of the list"},
        {kCmdBilingualMode, textIn("engchn"), "English and Chinese lines"},
        {kCmdBilingualListView, listShown, "the list again"},
        {kCmdBilingualListView, textIn("engchn"), "the list's own button takes it away"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        ClickRibbonButton(row.button);
        ASSERT_TRUE(RunLoopUntil(row.shown, 5s)) << "the click changed nothing";
        MovePointerAway();
        // Space follows what the engine does, which takes a moment to pause
        // or play on after the press before.
        const bool playing = theApp.m_strPlayState == "OnPlay";
        ASSERT_TRUE(RunLoopUntil(
            [&] { return Player().GetState() == (playing ? CVlcPlayer::kStatePlaying : CVlcPlayer::kStatePaused); },
            5s))
            << theApp.m_strPlayState.GetString() << ", the engine in state " << Player().GetState() << " at "
            << Player().GetTime();
        wxUIActionSimulator keys;
        keys.Char(WXK_SPACE);
        EXPECT_TRUE(RunLoopUntil([&] { return theApp.m_strPlayState == (playing ? "OnPause" : "OnPlay"); }, 3s))
            << "Space did nothing; the engine in state " << Player().GetState() << " at " << Player().GetTime();
    }
}

// Space pressed as soon as the lesson plays - before the window has seen its
// playback begin - pauses it for good: the window goes on saying 暂停 and
// the next Space plays again.
TEST_F(WindowStateTest, APauseInTheFirstMomentsOfPlayStays)
{
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us."});
    theApp.m_arrPlayList.RemoveAll();
    theApp.m_arrPlayList.Add(media);
    theApp.m_nPlayIndex = 0;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    ASSERT_TRUE(RunLoopUntil([&] { return theApp.m_strPlayState == "OnPlay"; }, 20s));
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_richText));
    // The window sees play begin on its next look (every 200 ms) after the
    // engine is past 100 ms: Space lands in between.
    const auto begunTimer = [&] { return frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun); };
    ASSERT_TRUE(RunLoopUntil(
        [&] { return !begunTimer() || (Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 100); },
        10s));
    const bool pausedBeforeBegun = begunTimer();
    PressKey(WXK_SPACE, *view->m_richText);
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePaused; }, 5s));
    RunLoopUntil([&] { return !begunTimer(); }, 1s);
    EXPECT_EQ(theApp.m_strPlayState, "OnPause") << "paused before the window saw play begin: " << pausedBeforeBegun;
    EXPECT_EQ(StatusText(kStatusPlayStateElement), "暂停");
    PressKey(WXK_SPACE, *view->m_richText);
    EXPECT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 5s))
        << "the second Space did not play on";
}

// The window with the engine drawing the video into the player pane, so a
// test reads the picture off the screen.
class WindowStateVideoTest : public WindowStateTest {
protected:
    WindowStateVideoTest() { engineConfig = "sub-autodetect-file=0\naout=adummy\n"; }

    // The frame number a clip of testsupport::MakeFrameNumberedClip shows
    // in `video`, read along the middle row; -1 while the row shows no such
    // picture (a bar neither black nor white).
    static int FrameNumberShown(wxWindow& video)
    {
        const wxImage image = testsupport::GrabFromScreen(video);
        if (!image.IsOk())
            return -1;
        const int y = image.GetHeight() / 2;
        int number = 0;
        for (int bit = 0; bit < testsupport::kFrameNumberBits; ++bit) {
            const int x = (2 * bit + 1) * image.GetWidth() / (2 * testsupport::kFrameNumberBits);
            const int green = image.GetGreen(x, y);
            if (green > 170)
                number |= 1 << bit;
            else if (green > 85)
                return -1;
        }
        return number;
    }

    // The frame number once the picture has stood still for 300 ms; -1 when
    // it does not within 5 s.
    static int StillFrameNumber(wxWindow& video)
    {
        int shown = -1;
        auto since = std::chrono::steady_clock::now();
        const bool still = RunLoopUntil(
            [&] {
                const int now = FrameNumberShown(video);
                if (now != shown || now < 0) {
                    shown = now;
                    since = std::chrono::steady_clock::now();
                }
                return shown >= 0 && std::chrono::steady_clock::now() - since >= 300ms;
            },
            5s);
        return still ? shown : -1;
    }
};

// Point-read after each of four sentences, two followed by a short silence
// and two by one long enough to be skipped, on a quiet machine and beside a
// busy loop on every core: the picture that stays when the sentence has
// played is the one where it ends - not one before (cut short), nor more than
// a few frames after. The clip shows its frame number in every picture.
TEST_F(WindowStateVideoTest, PointReadPausesWhereTheSentenceEndsQuietAndBusy)
{
    const testsupport::SLessonLine lines[] = {
        {"One day we went out.", "第1句", 500, 2400},      {"Two birds sang to us.", "第2句", 2600, 4300},
        {"Three boats sailed by.", "第3句", 4500, 6220},   {"Four cats slept all day.", "第4句", 12200, 14100},
        {"Five stars came out.", "第5句", 14220, 15960},   {"Six fish swam away.", "第6句", 22000, 24000},
    };
    // Short silence after sentences 1 and 3, a long one after 2 and 4.
    const int clicked[] = {1, 2, 3, 4};
    const std::string mediaFs = program.path() + "numbered.mp4";
    testsupport::MakeFrameNumberedClip(mediaFs, 30);
    ASSERT_FALSE(HasFatalFailure());
    const auto stamp = [](int ms) {
        char text[32];
        std::snprintf(text, sizeof text, "00:00:%02d,%03d", ms / 1000, ms % 1000);
        return std::string(text);
    };
    std::string srt;
    for (size_t i = 0; i < std::size(lines); ++i) {
        srt += std::to_string(i + 1) + "\r\n" + stamp(lines[i].start) + " --> " + stamp(lines[i].end) + "\r\n" +
               lines[i].english + "\r\n" + lines[i].chinese + "\r\n\r\n";
    }
    program.write("numbered.srt", srt);
    ASSERT_TRUE(OpenAndPlay(FromFsPath(mediaFs)));
    wxWindow& video = *frame->m_wndPlayerPane->m_dlgPlayer->m_staticVideo;
    ASSERT_TRUE(RunLoopUntil([&] { return FrameNumberShown(video) > 0; }, 10s)) << "the video is not drawn";
    CQuenlowView* view = LessonView();
    ClickRibbonButton(kCmdPointRead);
    ASSERT_TRUE(RunLoopUntil([] { return theApp.m_strPointRead == "true"; }, 3s));
    ASSERT_EQ(theApp.m_strClickReadMode, "Pause");

    constexpr int kFrameMs = 1000 / testsupport::kNumberedFps;
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "beside a busy loop on every core" : "quiet");
        std::optional<testsupport::BusyCores> load;
        if (busy)
            load.emplace();
        std::vector<int> overrun;
        for (const int line : clicked) {
            SCOPED_TRACE(line);
            ClickSentence(*view, line);
            ASSERT_FALSE(HasFatalFailure());
            ASSERT_TRUE(RunLoopUntil([&] { return theApp.m_strPlayState == "OnPlay"; }, 5s)) << "the click did not play";
            ASSERT_TRUE(RunLoopUntil(
                [&] {
                    return theApp.m_strPlayState == "OnPause" && Player().GetState() == CVlcPlayer::kStatePaused;
                },
                20s))
                << "no pause, the player at " << Player().GetTime();
            const int shown = StillFrameNumber(video);
            ASSERT_GE(shown, 0) << "the paused picture cannot be read";
            // The picture shown from shown * kFrameMs for one frame.
            overrun.push_back(shown * kFrameMs - lines[line].end);
        }
        std::printf("%s: point-read overrun of sentences 1-4 (ms, the paused frame's start against the end): %s\n",
                    busy ? "busy" : "quiet", testing::PrintToString(overrun).c_str());
        RecordProperty(busy ? "overrun_busy_ms" : "overrun_quiet_ms", testing::PrintToString(overrun));
        for (size_t i = 0; i < overrun.size(); ++i) {
            EXPECT_GE(overrun[i], -kFrameMs) << "sentence " << clicked[i] << " cut short";
            EXPECT_LE(overrun[i], testsupport::TimeAllowance(60ms).count())
                << "sentence " << clicked[i] << " ran on past its end";
        }
    }
}

// The sentence lit in the text (the line its selection starts on) and the
// Chinese strip's text, sampled every 50 ms for 1.5 s after a step.
struct SLitSample {
    int64_t at;     // ms since the step
    int64_t time;   // the player's time
    int lit;
    std::string strip;
};

// Switching point-read on, playing or paused, choosing its mode, and a
// point-read click in either mode: the text and the Chinese strip light the
// sentence at the player's time (or the one heard last), and after a click
// the clicked sentence, from the margin before it on. The pointer rests on
// the ribbon or the clicked sentence as a learner's does.
TEST_F(WindowStateTest, PointReadStepsLightOnlyTheSentenceAtThePlayersTime)
{
    std::vector<std::string> lines = {"One day we went out.", "Two birds sang to us.", "Three boats sailed by.",
                                      "Four cats slept.",     "Five stars came out.",  "Six fish swam away.",
                                      "Seven owls woke up.",  "Eight dogs ran home.",  "Thank you for listening."};
    const CString media = MakeStory("story", lines, 60);
    ASSERT_TRUE(OpenAndPlay(media));
    CQuenlowView* view = LessonView();
    wxStyledTextCtrl& text = *view->m_richText;
    const auto litLine = [&] {
        return text.GetSelectionEnd() > text.GetSelectionStart() ? text.LineFromPosition(text.GetSelectionStart())
                                                                  : -1;
    };
    const auto strip = [&]() -> std::string {
        CShowChnDlg* caption = view->m_pShowChnDlg;
        if (caption == nullptr || caption->m_richCaption == nullptr || !caption->IsShownOnScreen())
            return "";
        return FromWx(caption->m_richCaption->GetValue()).Trim().GetString();
    };
    const auto heard = [](int64_t t) {
        const int at = theApp.FindSentenceAt(t);
        return at >= 0 ? at : theApp.FindSentenceBegunBy(t);
    };
    // Samples after a step; `clicked` >= 0: that sentence throughout.
    const auto sampleAfter = [&](const std::string& why, int clicked) {
        SCOPED_TRACE(why);
        std::vector<SLitSample> wrong;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 30; ++i) {
            testsupport::RunLoopFor(50ms);
            const int64_t before = Player().GetTime();
            const int lit = litLine();
            const std::string shown = strip();
            const int64_t after = Player().GetTime();
            const auto at = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                  started)
                                .count();
            // The text follows a clock run on between the engine's reports,
            // which come every 250-500 ms: up to that far ahead of the report.
            bool right = clicked >= 0 ? lit == clicked : (lit >= heard(before) && lit <= heard(after + 600));
            const int stripSentence = clicked >= 0 ? clicked : lit;
            if (!shown.empty() && stripSentence >= 0 && shown != "第" + std::to_string(stripSentence + 1) + "句")
                right = false;
            if (!right)
                wrong.push_back({at, after, lit, shown});
        }
        for (const SLitSample& sample : wrong) {
            ADD_FAILURE() << sample.at << " ms after: sentence " << sample.lit << " lit, the strip \""
                          << sample.strip << "\", the player at " << sample.time;
        }
    };
    // The pointer comes to the ribbon from the text, as a learner's does.
    const auto fromTheText = [&] {
        const wxPoint onText = text.GetScreenRect().GetPosition() + wxSize(40, text.GetClientSize().y - 20);
        MovePointer(onText);
    };

    // A real click on 启用点读, from the text, until point-read is `on`.
    const auto switchPointRead = [&](bool on) {
        fromTheText();
        ClickRibbonButton(kCmdPointRead);
        ASSERT_TRUE(RunLoopUntil([on] { return (theApp.m_strPointRead == "true") == on; }, 3s));
    };

    // The Chinese strip shows each lit sentence's line.
    if (theApp.m_strShowChinese != "true") {
        ClickRibbonButton(kCmdShowChinese);
        ASSERT_TRUE(RunLoopUntil([] { return theApp.m_strShowChinese == "true"; }, 3s));
    }
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetTime() > StoryStart(1) + 1000; }, 15s));
    switchPointRead(true);
    sampleAfter("switched on while playing", -1);

    switchPointRead(false);
    frame->OnPause();
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePaused; }, 5s));
    switchPointRead(true);
    sampleAfter("switched on while paused", -1);

    // The mode from the button's drop-down, by its keys, while the lesson
    // plays; the pointer crossed the text below its last line.
    switchPointRead(false);
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 5s));
    switchPointRead(true);
    fromTheText();
    const auto chooseByKeys = [](wxMenuEvent& event) {
        event.Skip();
        wxTheApp->CallAfter([] {
            wxUIActionSimulator keys;
            keys.Char(WXK_DOWN);
            keys.Char(WXK_DOWN);
            keys.Char(WXK_RETURN);
        });
    };
    frame->Bind(wxEVT_MENU_OPEN, chooseByKeys);
    {
        CRibbonCommandBar* bar = frame->m_pRibbonBar->FindButtonBar(kCmdPointRead, kCategoryHome);
        ASSERT_NE(bar, nullptr);
        const wxRect rect = bar->GetItemRect(kCmdPointRead);
        MovePointer(bar->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.GetBottom() - 6)));
        wxUIActionSimulator().MouseClick();
    }
    const bool chosen = RunLoopUntil([] { return theApp.m_strClickReadMode == "Continue"; }, 5s);
    frame->Unbind(wxEVT_MENU_OPEN, chooseByKeys);
    ASSERT_TRUE(chosen) << "点读后继续播放 was not chosen";
    sampleAfter("点读后继续播放 chosen", -1);

    // A click on the third sentence, in either mode.
    for (const char* mode : {"Continue", "Pause"}) {
        theApp.m_strClickReadMode = mode;
        const int line = 2;
        ClickSentence(*view, line);
        ASSERT_FALSE(HasFatalFailure());
        sampleAfter(std::string("a click on the third sentence, ") + mode, line);
        ASSERT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 5s));
    }
}

// Back on 主页 after any round of ribbon tabs the lesson is as the direct
// return from speech practice leaves it: a lesson that played plays on
// beside its video; one that was paused stays paused. The window answers
// throughout the return: a lesson left paused in the player resumes without
// the engine being stopped and the media opened again.
TEST_F(WindowStateVideoTest, TabRoundTripsBackToTheHomeTabGiveTheLessonBackWithoutAStall)
{
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us.", "Three boats sailed by.",
                                              "Four cats slept.", "Five stars came out."},
                                    90);
    ASSERT_TRUE(OpenAndPlay(media));
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    const auto videoShown = [&] {
        return frame->IsPaneVisible(frame->m_wndPlayerPane) && testsupport::IsOnScreen(*player->m_staticVideo) &&
               frame->m_wndPlayerPane->GetSize().x > 100;
    };
    ASSERT_TRUE(RunLoopUntil(videoShown, 5s));
    auto* bar = dynamic_cast<CMainRibbonBar*>(frame->m_pRibbonBar->GetRibbonBar());
    ASSERT_NE(bar, nullptr);
    // The pointer on the tab of category `index`.
    const auto pointAtTab = [&](int index) {
        const wxRect tab = bar->GetTabRect(index);
        ASSERT_FALSE(tab.IsEmpty());
        MovePointer(bar->ClientToScreen(tab.GetPosition() + wxSize(tab.width / 2, tab.height / 2)));
    };
    // A real click on that tab, handled once the frame has noted the category.
    const auto clickTab = [&](int index) {
        pointAtTab(index);
        ASSERT_FALSE(HasFatalFailure());
        wxUIActionSimulator().MouseClick();
        ASSERT_TRUE(RunLoopUntil([&] { return frame->m_nActiveCategory == index; }, 5s)) << "tab " << index;
    };
    struct SRow {
        std::string why;
        bool playing;
        std::vector<int> away;
    };
    std::vector<SRow> rows = {
        {"speech practice and straight back", true, {kCategorySpeech}},
        {"the play list tab and back, paused", false, {kCategoryPlaylist}},
        {"settings and straight back, paused", false, {kCategorySettings}},
    };
    // Every two tabs of 播放列表, 口语练习 and 配置, in either order.
    const std::pair<int, const char*> tabs[] = {
        {kCategoryPlaylist, "play list"}, {kCategorySpeech, "speech practice"}, {kCategorySettings, "settings"}};
    for (const auto& [first, firstName] : tabs) {
        for (const auto& [second, secondName] : tabs)
            rows.push_back({std::string(firstName) + ", then " + secondName + ", then back", true, {first, second}});
    }
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.why);
        if (row.playing && theApp.m_strPlayState != "OnPlay")
            frame->OnPlay();
        if (!row.playing)
            frame->OnPause();
        ASSERT_TRUE(RunLoopUntil(
            [&] { return Player().GetState() == (row.playing ? CVlcPlayer::kStatePlaying : CVlcPlayer::kStatePaused); },
            10s));
        for (int category : row.away)
            clickTab(category);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(theApp.m_strPlayState, "OnPause") << "the lesson plays on behind another tab";
        pointAtTab(kCategoryHome);
        const auto back = [&] {
            if (frame->m_nActiveCategory != kCategoryHome || frame->ActiveViewKind() != kViewLesson)
                return false;
            if (!row.playing)
                return theApp.m_strPlayState == "OnPause" && videoShown();
            return theApp.m_strPlayState == "OnPlay" && Player().GetState() == CVlcPlayer::kStatePlaying &&
                   videoShown() && StatusText(kStatusPlayStateElement) == "播放中";
        };
        const testsupport::SStall stall =
            testsupport::MeasureStall([] { wxUIActionSimulator().MouseClick(); }, back, 10s);
        EXPECT_TRUE(stall.shown) << theApp.m_strPlayState.GetString() << ", the engine in state "
                                 << Player().GetState() << ", the player pane "
                                 << (frame->IsPaneVisible(frame->m_wndPlayerPane) ? "shown" : "hidden") << ", "
                                 << StatusText(kStatusPlayStateElement).GetString();
        EXPECT_TRUE(testsupport::HeldUnder(stall)) << "the return to 主页 held the window";
        std::printf("%s: the return held the window %.0f ms (wall clock %.0f ms)\n", row.why.c_str(), stall.heldMs,
                    stall.longestMs);
        if (!row.playing)
            frame->OnPlay();
    }
}

// What the window shows from one media to the next, frame by frame (every
// pass of the event loop): the status bar, the lesson text and the Chinese
// strip always belong to one lesson. A frame that shows the play state of
// the media before over the cleared time and counter, the lesson text before
// once the next media was asked for, or the Chinese strip without a
// sentence, is recorded.
class CMediaChangeFrames {
public:
    CMediaChangeFrames(CMainFrame& frame, CQuenlowView& view) : m_frame(frame), m_view(view) {}

    // The first line of the lesson that must not show any longer (empty
    // when the same lesson opens again).
    void Leaving(const CString& firstLine) { m_leaving = firstLine; }

    void Look()
    {
        const CString state = Status(kStatusPlayStateElement);
        const CString time = Status(kStatusTimeElement);
        const CString counter = Status(kStatusSentenceElement);
        const bool positionCleared = time == "00:00/00:00" && counter == "第0句/共0句";
        const CString text = FromWx(m_view.m_richText->GetText());
        if (state == "播放中" && positionCleared)
            Note("the media before shown as playing over a cleared position");
        if (!m_leaving.IsEmpty() && positionCleared && text.Find(m_leaving) >= 0)
            Note("the lesson text before under a cleared position");
        if (m_view.m_pShowChnDlg != nullptr && m_view.m_pShowChnDlg->IsShown() && positionCleared)
            Note("the Chinese strip without a sentence");
    }

    const std::string& Seen() const { return m_seen; }

private:
    CString Status(int id) { return m_frame.m_wndStatusBar->FindElement(id)->GetText(); }
    void Note(const char* what)
    {
        if (m_seen.find(what) == std::string::npos)
            m_seen += std::string(what) + "; ";
    }

    CMainFrame& m_frame;
    CQuenlowView& m_view;
    CString m_leaving;
    std::string m_seen;
};

// Down to the next lesson, Down to an audio file without a lesson, and a
// lesson that plays again at its end: from the moment the next media is
// asked for, the window shows it opening, with its own text or none, never
// the lesson before.
TEST_F(WindowStateTest, TheLessonBeforeNeverLingers)
{
    const CString alpha = MakeStory("alpha", {"One day we went out.", "Two birds sang to us."});
    const CString beta = MakeStory("beta", {"Morning rain fell softly.", "The river rose."});
    const std::string gammaFs = program.path() + "gamma.mp3";
    ASSERT_EQ(std::system(("ffmpeg -loglevel error -y -f lavfi -i sine=frequency=440:duration=20 " +
                           testsupport::ShellQuote(gammaFs))
                              .c_str()),
              0);
    testsupport::AppStateGuard order(&CQuenlowApp::m_nPlayOrder, &CQuenlowApp::m_strShowChinese);
    theApp.m_nPlayOrder = 1;   // sequential
    theApp.m_strShowChinese = "true";
    theApp.m_arrPlayList.RemoveAll();
    for (const CString& media : {alpha, beta, FromFsPath(gammaFs)})
        theApp.m_arrPlayList.Add(media);
    theApp.m_nPlayIndex = 0;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    CQuenlowView* view = LessonView();
    ASSERT_NE(view, nullptr);
    const auto playsWith = [&](const char* firstLine) {
        return [&, firstLine] {
            return StatusText(kStatusPlayStateElement) == "播放中" && StatusText(kStatusTimeElement) != "00:00/00:00" &&
                   !view->IsLoadingLesson() && !view->IsTextBusy() &&
                   (*firstLine == '\0' ? view->m_richText->GetLength() < 5
                                       : FromWx(view->m_richText->GetText()).Find(firstLine) >= 0);
        };
    };
    ASSERT_TRUE(RunLoopUntil(playsWith("One day we went out."), 20s));
    ASSERT_TRUE(RunLoopUntil([&] { return view->m_pShowChnDlg != nullptr && view->m_pShowChnDlg->IsShown(); }, 5s));
    ASSERT_TRUE(testsupport::FocusWindow(*view->m_richText));

    CMediaChangeFrames frames(*frame, *view);
    const auto watch = [&](const std::function<bool()>& until) {
        return RunLoopUntil(
            [&] {
                frames.Look();
                return until();
            },
            20s);
    };
    wxUIActionSimulator keys;
    frames.Leaving("One day we went out.");
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(watch(playsWith("Morning rain fell softly."))) << "the next lesson never played";
    EXPECT_EQ(frames.Seen(), "") << "down to the next lesson";

    CMediaChangeFrames toAudio(*frame, *view);
    toAudio.Leaving("Morning rain fell softly.");
    keys.Char(WXK_DOWN);
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            toAudio.Look();
            return playsWith("")();
        },
        20s))
        << "the audio file never played";
    EXPECT_EQ(toAudio.Seen(), "") << "down to an audio file without a lesson";
    EXPECT_FALSE(view->m_pShowChnDlg->IsShown()) << "the Chinese line of the lesson before stays";

    // The first lesson again, played to its end and again by the play order.
    theApp.m_nPlayOrder = 3;   // the same file again
    theApp.m_nPlayIndex = 0;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    ASSERT_TRUE(RunLoopUntil(playsWith("One day we went out."), 20s));
    Player().Seek(Player().GetLength() - 1500);
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetTime() > Player().GetLength() - 2000; }, 5s));
    CMediaChangeFrames loop(*frame, *view);
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            loop.Look();
            return Player().GetTime() > 0 && Player().GetTime() < 5000 && playsWith("One day we went out.")();
        },
        20s))
        << "the lesson never played again";
    EXPECT_EQ(loop.Seen(), "") << "a loop";
}

// Between two sentences the one heard last stays lit, with its number in the
// counter, whether playback ran into the silence or a Left key sought into
// it; skipping the long silence then goes on from there.
TEST_F(WindowStateTest, ASeekIntoASilenceLightsTheSentenceHeardLast)
{
    const std::string mediaFs = program.path() + "gap.mp4";
    testsupport::MakeClip(mediaFs, 30);
    // Ten seconds of silence after the second sentence.
    program.write("gap.srt", "1\r\n00:00:00,500 --> 00:00:02,900\r\nOne day we went out.\r\n第1句\r\n\r\n"
                             "2\r\n00:00:03,500 --> 00:00:05,900\r\nTwo birds sang to us.\r\n第2句\r\n\r\n"
                             "3\r\n00:00:16,000 --> 00:00:18,900\r\nThree boats sailed by.\r\n第3句\r\n\r\n"
                             "4\r\n00:00:19,500 --> 00:00:28,900\r\nFour cats slept all day long.\r\n第4句\r\n\r\n");
    ASSERT_TRUE(OpenAndPlay(FromFsPath(mediaFs)));
    CQuenlowView* view = LessonView();
    wxStyledTextCtrl& text = *view->m_richText;
    const auto lit = [&](int sentence) {
        return theApp.m_nCurrentSentence == sentence && text.GetSelectionStart() == text.PositionFromLine(sentence) &&
               StatusText(kStatusSentenceElement).Find(CString("第") + std::to_string(sentence + 1).c_str() + "句") ==
                   0;
    };
    ASSERT_TRUE(RunLoopUntil([&] { return lit(3) && Player().GetTime() > 20500; }, 30s)) << Player().GetTime();
    ASSERT_TRUE(testsupport::FocusWindow(text));
    wxUIActionSimulator keys;
    keys.Char(WXK_LEFT);
    ASSERT_TRUE(RunLoopUntil([&] { return Player().GetTime() < 15000; }, testsupport::TimeAllowance(3s)))
        << "the key did not seek back";
    EXPECT_TRUE(RunLoopUntil([&] { return lit(1); }, 3s))
        << "lit: sentence " << theApp.m_nCurrentSentence + 1 << ", the counter "
        << StatusText(kStatusSentenceElement).GetString() << ", the player at " << Player().GetTime();
    // The silence is skipped from the sentence heard last, as in play.
    EXPECT_TRUE(RunLoopUntil([&] { return lit(2); }, 5s)) << "the player at " << Player().GetTime();
}

// The window made small with the video and the dictionary open, and large
// again: the video, the dictionary and the lesson text keep their shares of
// the window's width.
TEST_F(WindowStateTest, PanesKeepTheirSharesOfASmallerWindowUnderAWindowManager)
{
    testsupport::WindowManagerSession windowManager;
    ASSERT_TRUE(windowManager.Running());
    frame->Maximize();
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && testsupport::IsFramedByWindowManager(*frame); }, 10s));
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us."});
    ASSERT_TRUE(OpenAndPlay(media));
    CQuenlowView* view = LessonView();
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsPaneVisible(frame->m_wndPlayerPane); }, 5s));
    ClickRibbonButton(kCmdOpenDict);
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsDictionaryPaneVisible() && view->GetSize().x > 0; }, 5s));
    CPaneManager& panes = frame->GetPaneManager();
    const auto widths = [&] {
        return std::vector<int>{panes.GetPaneDockSize(frame->m_wndPlayerPane),
                                panes.GetPaneDockSize(frame->m_wndDetailWordPane), view->GetSize().x};
    };
    const auto print = [](const std::vector<int>& w) {
        return testing::PrintToString(w) + " (video, dictionary, text)";
    };
    const int wide = frame->GetClientSize().x;
    const std::vector<int> large = widths();
    ASSERT_GT(large[2], wide / 8) << print(large);

    // Out of maximised the window first takes the size it had before
    // (CMainFrame::OnMaximizedChanged); the learner then makes it smaller.
    frame->Maximize(false);
    ASSERT_TRUE(RunLoopUntil([&] { return !frame->IsMaximized() && frame->GetSize().x < wide; }, 5s));
    frame->SetSize(800, 600);
    int narrow = 0;
    // Each width takes its share of the narrower window, within a few
    // pixels (sashes, rounding).
    const auto shares = [&](const std::vector<int>& base, int from, int to) {
        const std::vector<int> now = widths();
        for (size_t i = 0; i < now.size(); ++i) {
            if (std::abs(now[i] - base[i] * to / from) > 12)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            narrow = frame->GetClientSize().x;
            return narrow < 820 && shares(large, wide, narrow);
        },
        5s))
        << print(widths()) << " in " << narrow << ", from " << print(large) << " in " << wide;

    frame->Maximize(true);
    EXPECT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && shares(large, wide, frame->GetClientSize().x); }, 5s))
        << print(widths()) << ", before " << print(large);
}

// What of the text from `start` to `end` does not show whole in `text`: a
// character scrolled or cut off sideways, a row below the bottom, a scroll
// bar to scroll sideways; empty when the text shows whole.
std::string HiddenPart(wxStyledTextCtrl& text, int start, int end)
{
    const wxSize client = text.GetClientSize();
    if (text.GetXOffset() != 0)
        return "the text is scrolled sideways by " + std::to_string(text.GetXOffset());
    if (text.GetScrollRange(wxHORIZONTAL) > text.GetScrollThumb(wxHORIZONTAL))
        return "a scroll bar to scroll sideways";
    for (int at = start; at < end; ++at) {
        const wxPoint point = text.PointFromPosition(at);
        const int width = text.TextWidth(wxSTC_STYLE_DEFAULT, wxString(static_cast<char>(text.GetCharAt(at))));
        if (point.x < 0 || point.x + width > client.x || point.y < 0 ||
            point.y + text.TextHeight(text.LineFromPosition(at)) > client.y)
            return "\"" + text.GetTextRange(at, end).ToStdString() + "\" is out of sight at (" +
                   std::to_string(point.x) + ", " + std::to_string(point.y) + ") in " + std::to_string(client.x) +
                   "x" + std::to_string(client.y);
    }
    return {};
}

// The window made as small as 800x600, without and with the dictionary open:
// in every layout of the text and in the bilingual list the longest sentence
// reads whole, its lines wrapped at the text's edge, and it stays one line of
// the text, so a click on its second row plays it. The status bar's figures
// all show.
TEST_F(WindowStateTest, ASmallWindowShowsEverySentenceAndTheStatusBarWholeUnderAWindowManager)
{
    testsupport::WindowManagerSession windowManager;
    ASSERT_TRUE(windowManager.Running());
    frame->Maximize();
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && testsupport::IsFramedByWindowManager(*frame); }, 10s));
    const std::string longest = "Today we talk about learning a new language, a few words every day, and how those "
                                "small steps add up over a whole year.";
    const CString media =
        MakeStory("story", {"Good morning.", longest, "Then repeat it out loud.", "Four cats slept."});
    ASSERT_TRUE(OpenAndPlay(media));
    CQuenlowView* view = LessonView();
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsPaneVisible(frame->m_wndPlayerPane); }, 5s));
    ClickRibbonButton(kCmdPointRead);
    ASSERT_TRUE(RunLoopUntil([] { return theApp.m_strPointRead == "true"; }, 3s));
    const int wide = frame->GetSize().x;

    const auto listShown = [&] { return frame->IsBilingualListShown(); };
    const auto textIn = [&](const char* layout) { return TextShownIn(view, layout); };
    const struct {
        int button;
        std::function<bool()> shown;
        bool list;
        bool lineIsSentence;   // a click on the sentence plays it
        const char* why;
    } layouts[] = {
        {kCmdSubtitleMode, textIn("script"), false, true, "one sentence a line"},
        {kCmdBilingualMode, textIn("engchn"), false, true, "English and Chinese lines"},
        {kCmdParagraphMode, textIn("para"), false, false, "paragraphs"},
        {kCmdBilingualListView, listShown, true, false, "the bilingual list"},
    };
    for (const bool dictionary : {false, true}) {
        SCOPED_TRACE(dictionary ? "with the dictionary" : "without the dictionary");
        // The learner opens the dictionary in the large window (at 800
        // pixels the ribbon folds its button into its group's menu), then
        // makes the window small. Out of maximised the window first takes
        // the size it had before.
        frame->Maximize();
        ASSERT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && frame->GetSize().x == wide; }, 5s));
        if (dictionary) {
            ClickRibbonButton(kCmdOpenDict);
            ASSERT_TRUE(RunLoopUntil([&] { return frame->IsDictionaryPaneVisible(); }, 5s));
        }
        frame->Maximize(false);
        ASSERT_TRUE(RunLoopUntil([&] { return !frame->IsMaximized() && frame->GetSize().x < wide; }, 5s));
        frame->SetSize(800, 600);
        ASSERT_TRUE(RunLoopUntil([&] { return frame->GetSize() == wxSize(800, 600); }, 5s))
            << frame->GetSize().x << "x" << frame->GetSize().y;
        // The status bar's elements each show whole inside the window.
        const wxRect window(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize());
        std::string cut;
        EXPECT_TRUE(RunLoopUntil([&] { return (cut = testsupport::StatusBarCut(*frame->m_wndStatusBar, window)).empty(); },
                                 3s))
            << cut;

        for (const auto& layout : layouts) {
            SCOPED_TRACE(layout.why);
            ClickRibbonButton(layout.button);
            ASSERT_TRUE(RunLoopUntil(layout.shown, 5s)) << "the click changed nothing";
            wxStyledTextCtrl& text =
                layout.list ? *dynamic_cast<CDoubleLangFormView*>(frame->FindView(kViewBilingual))->m_richText
                            : *view->m_richText;
            int start = 0;
            int end = 0;
            if (layout.list) {
                start = text.FindText(0, text.GetLength(), ToWx(CString(longest.c_str())));
            } else {
                ASSERT_TRUE(view->GetSentenceRange(1, start, end));
            }
            end = start + static_cast<int>(longest.size());
            ASSERT_GE(start, 0);
            ASSERT_EQ(text.GetTextRange(start, end).ToStdString(), longest);
            // The learner scrolls down to it, if need be.
            text.ScrollRange(end, start);
            std::string hidden;
            EXPECT_TRUE(RunLoopUntil([&] { return (hidden = HiddenPart(text, start, end)).empty(); }, 3s))
                << hidden << "; the text " << text.GetClientSize().x << " wide in " << frame->GetClientSize().x;
            EXPECT_GE(text.GetClientSize().x, frame->GetClientSize().x / 5) << "the text has no room";
            const int line = text.LineFromPosition(start);
            EXPECT_EQ(text.LineFromPosition(end), line) << "the sentence was broken into lines";
            EXPECT_GT(text.WrapCount(line), 1) << "the sentence was not wrapped";
            if (!layout.lineIsSentence)
                continue;
            // A click on the sentence's second row plays it from its start.
            int second = start;
            while (second < end && text.PointFromPosition(second).y == text.PointFromPosition(start).y)
                ++second;
            ASSERT_LT(second, end);
            const wxPoint onRow =
                text.ClientToScreen(text.PointFromPosition(second + 2)) + wxSize(2, text.TextHeight(line) / 2);
            // Away from the start of the sentence first, so that the click
            // is what brings the player there.
            const auto atStart = [&] { return std::abs(Player().GetTime() - StoryStart(1)) < 1000; };
            ASSERT_TRUE(RunLoopUntil([&] { return !atStart(); }, 3s)) << Player().GetTime();
            MovePointer(onRow - wxSize(6, 0));
            MovePointer(onRow);
            ASSERT_TRUE(RunLoopUntil([&] { return view->m_nPointSentence == 1; }, 3s)) << view->m_nPointSentence;
            wxUIActionSimulator().MouseClick();
            EXPECT_TRUE(RunLoopUntil(
                [&] {
                    return atStart() && theApp.m_nCurrentSentence == 1 && text.GetSelectionStart() <= start &&
                           text.GetSelectionEnd() >= end;
                },
                5s))
                << "sentence " << theApp.m_nCurrentSentence << " lit, the player at " << Player().GetTime();
            MovePointerAway();
        }
    }
}

// Full screen by a double click on the video, its control bar brought up at
// the bottom edge and left to hide with the pointer: Space and Esc still
// reach the player, and back in the window the player pane has the width it
// had before.
TEST_F(WindowStateTest, FullScreenTakesSpaceAndEscAfterItsBarHidUnderAWindowManager)
{
    testsupport::WindowManagerSession windowManager;
    ASSERT_TRUE(windowManager.Running());
    frame->Maximize();
    ASSERT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && testsupport::IsFramedByWindowManager(*frame); }, 10s));
    const CString media = MakeStory("story", {"One day we went out.", "Two birds sang to us.", "Three boats sailed by.",
                                              "Four cats slept.", "Five stars came out."});
    ASSERT_TRUE(OpenAndPlay(media));
    CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
    ASSERT_TRUE(RunLoopUntil(
        [&] { return frame->IsPaneVisible(frame->m_wndPlayerPane) && testsupport::IsOnScreen(*player->m_staticVideo); },
        5s));
    const int paneWidth = frame->m_wndPlayerPane->GetSize().x;
    ASSERT_GE(paneWidth, frame->LessonPlayerPaneWidth() - 8) << "the video does not take half the window";

    const wxRect video = player->m_staticVideo->GetScreenRect();
    MovePointer(video.GetPosition() + wxSize(video.width / 2, video.height / 2));
    wxUIActionSimulator mouse;
    mouse.MouseDblClick();
    ASSERT_TRUE(RunLoopUntil([&] { return player->IsVideoFullScreen() && !frame->IsShown(); }, 5s));
    const wxSize screen = wxGetDisplaySize();
    // The bar comes up at the bottom edge and goes five quiet seconds after
    // the pointer left it.
    MovePointer(wxPoint(screen.x / 2, screen.y - 5));
    ASSERT_TRUE(RunLoopUntil([&] { return player->GetSeekBar()->IsShown(); }, 5s)) << "the bar never came up";
    MovePointer(wxPoint(screen.x / 2, screen.y / 2));
    ASSERT_TRUE(RunLoopUntil([&] { return !player->GetSeekBar()->IsShown(); }, 15s)) << "the bar never hid";

    wxUIActionSimulator keys;
    keys.Char(WXK_SPACE);
    EXPECT_TRUE(RunLoopUntil([] { return theApp.m_strPlayState == "OnPause"; }, 3s)) << "Space did not pause";
    keys.Char(WXK_ESCAPE);
    EXPECT_TRUE(RunLoopUntil([&] { return !player->IsVideoFullScreen() && frame->IsShown(); }, 5s))
        << "Esc did not leave full screen";
    if (player->IsVideoFullScreen()) {
        player->OnKeyDown(WXK_ESCAPE);   // the rest is about the window it comes back to
        ASSERT_TRUE(RunLoopUntil([&] { return frame->IsShown(); }, 5s));
    }
    EXPECT_TRUE(RunLoopUntil([&] { return frame->IsMaximized() && frame->m_wndPlayerPane->GetSize().x == paneWidth; },
                             5s))
        << "the player pane came back " << frame->m_wndPlayerPane->GetSize().x << " wide, not " << paneWidth;
}

// Each step a learner takes on a big lesson while it plays - 段落模式,
// 标记单词 from the edit menu with a 50,000-word book, 20 s of
// playing in paragraphs, 字幕模式 - with the window pinged every 50 ms: no
// step holds it past the bound beyond what the same step costs with an
// 8-sentence lesson, measured first in the same run, and playing keeps the
// interface thread no busier. The text control measured every line of the
// lesson at idle times, a batch of lines at a time: up to 130 ms at a step,
// and 5.7 s of work in 7 s while an .ass played in paragraphs.
TEST_F(WindowStateTest, RealTimeABigLessonHoldsTheWindowNoLongerThanASmallOne)
{
    constexpr auto kPlaying = 20s;
    largelesson::MarkingFiles files;
    testsupport::AppStateGuard state(&CQuenlowApp::m_strWordBookPath, &CQuenlowApp::m_strTextLayout);
    theApp.m_strWordBookPath = files.book();
    // The small lesson: eight sentences beside a clip of its own.
    std::vector<std::string> sentences;
    for (int i = 0; i < 8; ++i) {
        std::string line = "The";
        for (int w = 0; w < 5; ++w)
            line += " " + largelesson::WordNumber(2 * (5 * i + w));
        sentences.push_back(line + ".");
    }
    const CString small = MakeStory("small", sentences, 40);
    // The big lessons beside copies of its clip.
    std::filesystem::copy_file(files.lesson().GetString(), program.path() + "talk.script");
    program.write("cues.srt", largelesson::LargeSrt(10000));
    program.write("events.ass", largelesson::LargeAss(kMaxSubtitleFileBytes));
    const auto besideClip = [&](const std::string& name) {
        std::filesystem::copy_file(program.path() + "small.mp4", program.path() + name + ".mp4");
        return FromFsPath(program.path() + name + ".mp4");
    };
    // Only a lesson database lists where its words occur; with a subtitle
    // file the command says so and stays off.
    const struct {
        const char* what;
        CString media;
        bool marks;
    } lessons[] = {
        {"8 sentences", small, false},
        {"10,000-sentence .script", besideClip("talk"), true},
        {"10,000-cue .srt", besideClip("cues"), false},
        {"8 MB .ass", besideClip("events"), false},
    };

    // 标记单词 as a learner chooses it: a right click on the text, then the
    // edit menu's first submenu (标记词汇) and its first item by keys, sent
    // while the menu's own loop runs.
    wxTimer menuKeys;
    int menuStep = 0;
    menuKeys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxUIActionSimulator keys;
        const int shown = testsupport::ShownPopupWindows();
        if (menuStep == 0 && shown == 1) {
            keys.Char(WXK_DOWN);
            ++menuStep;
        } else if (menuStep == 1) {
            keys.Char(WXK_RIGHT);
            ++menuStep;
        } else if (menuStep == 2 && shown == 2) {
            keys.Char(WXK_RETURN);
            ++menuStep;
            menuKeys.Stop();
        }
    });
    bool markChosen = false;

    struct SSteps {
        testsupport::SStall paragraphs, marking, playing, subtitles;
        std::chrono::nanoseconds playingWork{};   // the interface thread's time on a core meanwhile
    };
    std::vector<SSteps> measured;
    for (const auto& lesson : lessons) {
        SCOPED_TRACE(lesson.what);
        ASSERT_TRUE(OpenAndPlay(lesson.media));
        CQuenlowView* view = LessonView();
        view->Bind(wxEVT_MENU, [&](wxCommandEvent& event) {
            markChosen = true;
            event.Skip();
        }, kCmdMarkWord);
        wxUIActionSimulator mouse;
        SSteps steps;

        PointAtRibbonButton(kCmdParagraphMode);
        ASSERT_FALSE(HasFatalFailure());
        steps.paragraphs = testsupport::MeasureStall([&] { mouse.MouseClick(); }, TextShownIn(view, "para"), 60s);
        ASSERT_TRUE(steps.paragraphs.shown);

        MovePointer(view->m_richText->GetScreenRect().GetPosition() + wxPoint(40, 40));
        menuStep = 0;
        markChosen = false;
        steps.marking = testsupport::MeasureStall(
            [&] {
                mouse.MouseClick(wxMOUSE_BTN_RIGHT);
                menuKeys.Start(100);
            },
            [&] { return markChosen && !view->IsTextBusy() && testsupport::ShownPopupWindows() == 0; }, 60s);
        menuKeys.Stop();
        ASSERT_TRUE(steps.marking.shown) << "the menu's step " << menuStep;
        EXPECT_EQ(view->m_bWordsMarked, lesson.marks ? 1 : 0);

        MovePointerAway();
        ASSERT_EQ(Player().GetState(), CVlcPlayer::kStatePlaying);
        const auto start = std::chrono::steady_clock::now();
        // Followed: the lit sentence moves on (or back to the start, when the
        // clip ends and plays again on a slow machine).
        const int before = theApp.m_nCurrentSentence;
        bool followed = false;
        const testsupport::SThreadTimes working = testsupport::ThreadTimes();
        steps.playing = testsupport::MeasureStall(
            [] {},
            [&] {
                followed = followed || theApp.m_nCurrentSentence != before;
                return std::chrono::steady_clock::now() - start >= kPlaying;
            },
            60s);
        steps.playingWork = testsupport::ThreadTimes().running - working.running;
        EXPECT_TRUE(followed) << "the text stayed at sentence " << before;

        PointAtRibbonButton(kCmdSubtitleMode);
        ASSERT_FALSE(HasFatalFailure());
        steps.subtitles = testsupport::MeasureStall([&] { mouse.MouseClick(); }, TextShownIn(view, "script"), 60s);
        ASSERT_TRUE(steps.subtitles.shown);
        measured.push_back(steps);
        Player().Stop();
    }

    const SSteps& reference = measured.front();
    for (size_t k = 0; k < measured.size(); ++k) {
        SCOPED_TRACE(lessons[k].what);
        const struct {
            const char* what;
            testsupport::SStall stall;
            const testsupport::SStall& small;
        } rows[] = {
            {"段落模式", measured[k].paragraphs, reference.paragraphs},
            {"标记单词", measured[k].marking, reference.marking},
            {"playing in paragraphs", measured[k].playing, reference.playing},
            {"字幕模式", measured[k].subtitles, reference.subtitles},
        };
        for (const auto& row : rows) {
            // The credit for the machine's noise is what the step costs with
            // the small lesson: the big lesson's own idle window is what is
            // measured here.
            testsupport::SStall stall = row.stall;
            stall.idleMs = std::max(row.small.heldMs, row.small.idleMs);
            const testing::AssertionResult held = testsupport::HeldUnder(stall);
            std::printf("%s, %s: %s\n", lessons[k].what, row.what, held.message());
            if (testsupport::kToolkitTimesHeld) {
                EXPECT_TRUE(held) << row.what;
            }
        }
        // Playing keeps the thread as busy as with the small lesson: the
        // text's work follows what shows, not the lesson (it measured the
        // whole lesson's lines again and again, 60-70 % of the time).
        const double extraMs = std::chrono::duration<double, std::milli>(measured[k].playingWork -
                                                                          reference.playingWork).count();
        std::printf("%s, playing: the thread worked %.0f ms more than with the small lesson\n", lessons[k].what,
                    extraMs);
        if (testsupport::kToolkitTimesHeld) {
            EXPECT_LT(extraMs, 0.1 * measured[k].playing.spanMs) << "playing";
        }
    }
}


// Clips of a wide, a tall and a usual shape play in the player pane at its
// usual width, squeezed to the least the window lets it have, and in the
// compact style: the program lives through each and the picture is drawn.
TEST_F(WindowStateVideoTest, ClipsOfEveryShapePlayInEveryPaneSize)
{
    const wxSize shapes[] = {{192, 64}, {64, 192}, {160, 120}};   // 3:1, 1:3, 4:3
    wxWindow& video = *frame->m_wndPlayerPane->m_dlgPlayer->m_staticVideo;
    // Most of where the engine puts the picture (as large as fits, centred)
    // is lit: the test pattern is mostly bright.
    const auto pictureShown = [&video](const wxSize& shape) {
        const wxImage image = testsupport::GrabFromScreen(video);
        if (!image.IsOk())
            return false;
        const wxRect place = CVideoWindow::FitPicture(shape, image.GetSize());
        if (place.width < 2 || place.height < 2)
            return false;
        int lit = 0;
        for (int y = place.GetTop(); y <= place.GetBottom(); ++y) {
            for (int x = place.GetLeft(); x <= place.GetRight(); ++x)
                lit += image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) > 90 ? 1 : 0;
        }
        return lit > place.width * place.height / 3;
    };
    for (const wxSize& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y << " clip");
        const std::string name = "shape" + std::to_string(shape.x) + "x" + std::to_string(shape.y);
        const std::string mediaFs = program.path() + name + ".mp4";
        ASSERT_NO_FATAL_FAILURE(testsupport::MakeClipOfSize(mediaFs, 20, shape.x, shape.y));
        program.write(name + ".srt", "1\r\n00:00:00,500 --> 00:00:19,000\r\nA shaped clip.\r\n第1句\r\n\r\n");
        ASSERT_TRUE(OpenAndPlay(FromFsPath(mediaFs)));
        EXPECT_TRUE(RunLoopUntil([&] { return pictureShown(shape); }, 10s)) << "no picture at the usual width";

        frame->SetPlayerPaneSize(1);
        ASSERT_TRUE(RunLoopUntil([&] { return video.GetSize().x <= 100; }, 5s)) << "the pane was not squeezed";
        const int64_t squeezedAt = Player().GetTime();
        EXPECT_TRUE(RunLoopUntil([&] { return Player().GetTime() > squeezedAt + 1000; }, 10s))
            << "does not play on in the squeezed pane";
        EXPECT_TRUE(RunLoopUntil([&] { return pictureShown(shape); }, 10s)) << "no picture in the squeezed pane";

        frame->DispatchCommand("HalvikSoftPlayerSetMiniStytle:");
        EXPECT_TRUE(RunLoopUntil([&] { return pictureShown(shape); }, 10s)) << "no picture in the compact style";
        frame->DispatchCommand("HalvikSoftPlayerCancelMiniStytle:");
        ASSERT_TRUE(RunLoopUntil([&] { return Player().GetState() == CVlcPlayer::kStatePlaying; }, 10s));
        Player().Stop();
    }
}

} // namespace
