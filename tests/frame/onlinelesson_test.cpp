// A media without a lesson beside it, whose lesson is looked up on the
// subtitle host (a loopback server): the media plays at once whatever the
// host does, a lesson that comes late is put in beside the video while it
// plays, the host's answer holds for the run while a failed look-up is tried
// again at the learner's next open (not at every loop), no look-up waits
// behind another's silent host, and a hostile package never stops the window.
// Real frame, real media engine (dummy outputs), timers running for real.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "lesson/quenlowview.h"
#include "online/core/subtitlestore.h"
#include "online/inputnetadressdlg.h"
#include "playback/playerpane.h"
#include "online/core/zipwriter.h"
#include "online/updatedlg.h"
#include "core/quenlow.h"
#include "frame/mainfrm.h"
#include "platform/file.h"
#include "playback/vlcplayer.h"
#include "tests/appstateguard.h"
#include "tests/lessonmedia.h"
#include "tests/loopbackserver.h"
#include "tests/online/core/lessonbytes.h"
#include "tests/online/core/overlappingzip.h"
#include "tests/framesupport.h"
#include "tests/windowhold.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kPlaying = CVlcPlayer::kStatePlaying;

class OnlineLessonTest : public testsupport::PlayingFrameTest {
protected:
    void SetUp() override
    {
        PlayingFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        KeepMessagesForTheTest();
        testsupport::TakeMessage();
    }
    // The caption bar would take the messages this test reads.
    void KeepMessagesForTheTest()
    {
        frame->KillTimer(CMainFrame::kTimerSecondWork);
        frame->KillTimer(CMainFrame::kTimerMessageSlot);
    }

    // A clip of its own length: clips of different lengths differ in their
    // first bytes, so each has a digest of its own.
    CString Clip(const std::string& name, int seconds)
    {
        const std::string path = program.path() + name;
        testsupport::MakeClip(path, seconds);
        return CString(path.c_str());
    }
    // A zip package holding a two-sentence lesson.
    std::string LessonPackage()
    {
        const CString lesson = program.ansi() + "packaged.script";
        testsupport::MakeLesson(lesson);
        const std::string package = testzip::WriterPackage({{"lesson.script", testsupport::ReadBytes(lesson.str())}});
        DeleteFile(lesson);
        return package;
    }
    void PointSubtitleHostAt(const CLoopbackServer& server)
    {
        program.write("AppData/CommonData/Product.cfg",
                      "SubtitleHost=127.0.0.1:" + std::to_string(server.port()) + "\n");
    }
    void RequestPlay(const CString& media)
    {
        theApp.m_arrPlayList.RemoveAll();
        theApp.m_arrPlayList.Add(media);
        theApp.m_nPlayIndex = 0;
        frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    }
    bool Playing(const CString& media)
    {
        return Player().GetState() == kPlaying && theApp.m_strMediaPath == media;
    }
    ESubtitleJobEnd LookUp() const { return frame->m_dlgUpdate->JobEnd(frame->m_nLessonJobId); }
    std::string Host(const CLoopbackServer& server) const { return "127.0.0.1:" + std::to_string(server.port()); }
    // Runs the window until `text` is the message of the caption slot.
    bool MessageComes(const CString& text, std::chrono::milliseconds timeout)
    {
        return testsupport::RunLoopUntil([&] { return testsupport::TakeMessage() == text; }, timeout);
    }
};

// A host that never answers, and one that sends its package at 20 bytes a
// second: the media plays while the host is still being asked, and the
// learner hears why no lesson came. Playing the media again asks the host
// again (the failure may have passed), without a "no match" it never gave.
TEST_F(OnlineLessonTest, TheMediaPlaysAtOnceAndAFailedLookUpIsTriedAgain)
{
    frame->m_dlgUpdate->m_checkOptions.totalTimeoutMs = 4000;
    frame->m_dlgUpdate->m_downloadOptions.totalTimeoutMs = 4000;
    const std::string package = LessonPackage();
    SReply crawling = Body(package);
    crawling.pieces = static_cast<int>(package.size() / 20);
    crawling.pieceGap = 1s;
    struct Case {
        const char* what;
        SReply reply;
        int seconds;
    };
    const Case cases[] = {{"a silent host", NoAnswer(), 20}, {"a host sending 20 bytes a second", crawling, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const std::string&) { return c.reply; }, 8, 30s);
        PointSubtitleHostAt(server);
        const CString media = Clip(std::string("clip") + std::to_string(c.seconds) + ".mp4", c.seconds);
        const CString told = c.reply.silent ? "下载字幕文件失败：字幕服务器 " + CString(Host(server).c_str()) + " 没有回应。"
                                            : "下载字幕文件失败：从字幕服务器 " + CString(Host(server).c_str()) +
                                                  " 下载字幕包超时。";

        RequestPlay(media);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
        EXPECT_EQ(LookUp(), ESubtitleJobEnd::Running);
        EXPECT_EQ(theApp.m_strScriptPath, theApp.m_strBlankScriptPath);

        EXPECT_TRUE(MessageComes(told, 10s));
        EXPECT_TRUE(Playing(media));
        EXPECT_GE(server.requests().size(), 1u);

        // Played again: the host is asked again, and no other cause is said.
        ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlaybackStarted == "true"; }, 4s));
        RequestPlay(media);
        EXPECT_NE(testsupport::TakeMessage(), "没有匹配到字幕文件！");
        EXPECT_EQ(LookUp(), ESubtitleJobEnd::Running);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
        // (This server answers one request at a time, still busy with the
        // first: the look-up running again is the new request.)
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return LookUp() == ESubtitleJobEnd::Failed; }, 10s));
        Player().Stop();
    }
}

// The host's answer, once it gave one, holds for the run; a failure does
// not. The first play meets the host silent, failing or without the clip's
// lesson; at the second the host serves the package. A host that gave no
// answer or failed (5xx) is asked again and the lesson comes; a host that
// said it has none (404, its placeholder) is not asked again, and its "no
// match" is told once.
TEST_F(OnlineLessonTest, TheHostIsAskedAgainAfterAFailureAndItsAnswerHeld)
{
    frame->m_dlgUpdate->m_checkOptions.totalTimeoutMs = 2000;
    const std::string package = LessonPackage();
    const auto status = [](int code) {
        SReply reply = Page("<html>" + std::to_string(code) + "</html>");
        reply.status = code;
        return reply;
    };
    struct Case {
        const char* what;
        SReply first;
        const char* firstMessage;   // "%s": the host
        bool askedAgain;
    };
    const Case cases[] = {
        {"no answer", NoAnswer(), "下载字幕文件失败：字幕服务器 %s 没有回应。", true},
        {"502", status(502), "下载字幕文件失败：字幕服务器 %s 出错（回答 502）。", true},
        {"503", status(503), "下载字幕文件失败：字幕服务器 %s 出错（回答 503）。", true},
        {"404", status(404), "没有匹配到字幕文件！", false},
        {"the placeholder", Page(std::string(26808, 'p')), "没有匹配到字幕文件！", false},
    };
    int seconds = 11;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The host as the first play meets it, and serving the package
        // afterwards (a silent server answers nothing more).
        CLoopbackServer before([&](const std::string&) { return c.first; }, 8, 40s);
        CLoopbackServer after([&](const std::string&) { return Body(package); }, 8, 40s);
        PointSubtitleHostAt(before);
        const CString media = Clip("twoplays" + std::to_string(seconds) + ".mp4", seconds);
        ++seconds;
        CString firstMessage;
        firstMessage.Format(c.firstMessage, Host(before).c_str());

        RequestPlay(media);
        ASSERT_TRUE(MessageComes(firstMessage, 8s));
        ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlaybackStarted == "true"; }, 4s));
        const size_t askedFirst = before.requests().size();

        PointSubtitleHostAt(after);
        RequestPlay(media);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return LookUp() != ESubtitleJobEnd::Running; }, 10s));
        EXPECT_EQ(!after.requests().empty(), c.askedAgain);
        if (c.askedAgain) {
            EXPECT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_nSentenceCount == 2; }, 5s));
        } else {
            testsupport::RunLoopFor(1500ms);
            EXPECT_EQ(theApp.m_nSentenceCount, 0);
            EXPECT_EQ(testsupport::TakeMessage(), "") << "the host's answer is told once";
        }
        ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlaybackStarted == "true"; }, 4s));

        // Once more: the answer holds (the store has the lesson, or the host
        // has none), so nobody is asked and nothing is said again.
        const size_t askedSecond = after.requests().size();
        while (!testsupport::TakeMessage().IsEmpty()) {
        }
        RequestPlay(media);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
        testsupport::RunLoopFor(500ms);
        EXPECT_EQ(after.requests().size(), askedSecond);
        EXPECT_EQ(before.requests().size(), askedFirst);
        EXPECT_EQ(testsupport::TakeMessage(), "");
        Player().Stop();
    }
}

// A host down (nothing listens) or silent while a short clip plays on in a
// loop: the failed look-up is told once and not asked again at each loop;
// opening the clip again asks again.
TEST_F(OnlineLessonTest, AFailedLookUpIsToldOnceOverLoops)
{
    frame->m_dlgUpdate->m_checkOptions.totalTimeoutMs = 1500;
    struct Case {
        const char* what;
        bool down;
        int seconds;
    };
    const Case cases[] = {{"a host that is down", true, 3}, {"a silent host", false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([](const std::string&) { return NoAnswer(); }, 8, 60s);
        if (c.down)
            program.write("AppData/CommonData/Product.cfg", "SubtitleHost=127.0.0.1:1\n");
        else
            PointSubtitleHostAt(server);
        const CString media = Clip("loop" + std::to_string(c.seconds) + ".mp4", c.seconds);
        theApp.m_nPlayOrder = 3;   // the same media again at its end

        RequestPlay(media);
        // Three loops: the clip starts over three times.
        int starts = 0;
        int failures = 0;
        bool wasPlaying = false;
        ASSERT_TRUE(testsupport::RunLoopUntil(
            [&] {
                for (CString m = testsupport::TakeMessage(); !m.IsEmpty(); m = testsupport::TakeMessage())
                    failures += m.Find("下载字幕文件失败") == 0 ? 1 : 0;
                // Each open empties the flag; it is set again as the clip plays.
                const bool playing = theApp.m_strPlaybackStarted == "true";
                if (playing && !wasPlaying)
                    ++starts;
                wasPlaying = playing;
                return starts >= 4;
            },
            std::chrono::seconds(10 + 5 * c.seconds)))
            << starts << " starts";
        testsupport::RunLoopFor(2s);
        for (CString m = testsupport::TakeMessage(); !m.IsEmpty(); m = testsupport::TakeMessage())
            failures += m.Find("下载字幕文件失败") == 0 ? 1 : 0;
        EXPECT_EQ(failures, 1);
        if (!c.down) {
            EXPECT_EQ(server.requests().size(), 1u);
        }

        // The learner opens it again: the host is asked again (here one that
        // answers, as the silent one answers nothing more).
        theApp.m_nPlayOrder = 1;
        CLoopbackServer up([](const std::string&) { return Reply(404, "0"); }, 4, 20s);
        PointSubtitleHostAt(up);
        RequestPlay(media);
        EXPECT_TRUE(testsupport::RunLoopUntil([&] { return !up.requests().empty(); }, 4s));
        Player().Stop();
    }
}

// The host of the first media is silent; the second media's lesson, which
// another host serves, comes while the first look-up still waits on that
// silence. Nothing but the silent host ends the first look-up here (its
// bound is far off), so the order shows it whatever the machine's speed.
TEST_F(OnlineLessonTest, NoLookUpWaitsBehindAnotherHostsSilence)
{
    frame->m_dlgUpdate->m_checkOptions.totalTimeoutMs = 120'000;
    CLoopbackServer silent([](const std::string&) { return NoAnswer(); }, 2, 120s);
    const std::string package = LessonPackage();
    CLoopbackServer serving([&](const std::string&) { return Body(package); }, 8, 20s);
    const CString first = Clip("first.mp4", 12);
    const CString second = Clip("second.mp4", 13);

    PointSubtitleHostAt(silent);
    RequestPlay(first);
    const int firstLookUp = frame->m_nLessonJobId;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return silent.requests().size() == 1; }, 4s));
    ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_strPlaybackStarted == "true"; }, 4s));

    PointSubtitleHostAt(serving);
    const auto opened = Clock::now();
    RequestPlay(second);
    ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_nSentenceCount == 2; }, 8s));
    const auto took = Clock::now() - opened;
    std::printf("the second media's lesson came after %lld ms\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    EXPECT_EQ(frame->m_dlgUpdate->JobEnd(firstLookUp), ESubtitleJobEnd::Running);
    EXPECT_TRUE(Playing(second));
    Player().Stop();
}

// A video's lesson arrives from the host two seconds after the video began
// to play: the video first takes the width (there is no lesson text to
// show), then the lesson takes its place beside it, as a lesson found
// before playback does. The video is opened as a learner opens it: its path
// typed into the address bar.
TEST_F(OnlineLessonTest, ALessonArrivingAfterPlaybackBeganShowsBesideTheVideo)
{
    const std::string package = LessonPackage();
    SReply late = Body(package);
    late.pieces = 2;
    late.pieceGap = 2500ms;
    CLoopbackServer server([&](const std::string&) { return late; }, 8, 30s);
    PointSubtitleHostAt(server);
    const CString media = Clip("late.mp4", 30);

    CInputNetAdressDlg* bar = frame->m_dlgNetAddress;
    bar->ShowAt(frame->ClientToScreen(wxPoint(40, 40)));
    testsupport::RunLoopFor(300ms);
    wxUIActionSimulator input;
    const wxRect box = bar->m_editAddress->GetScreenRect();
    input.MouseMove(box.GetPosition() + box.GetSize() / 2);
    input.MouseClick();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return bar->m_editAddress->HasFocus(); }, 2s));
    input.Text(wxString::FromUTF8(media.str()));
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return bar->m_editAddress->GetValue() == wxString::FromUTF8(media.str()); },
                                          5s))
        << bar->m_editAddress->GetValue();
    input.Char(WXK_RETURN);

    CPlayerPane* pane = frame->m_wndPlayerPane;
    const auto paneWidth = [&] { return pane->GetSize().x; };
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return Playing(media) && !frame->IsTimerRunning(CMainFrame::kTimerPlaybackBegun); }, 6s));
    testsupport::RunLoopFor(200ms);
    const int client = frame->GetClientSize().x;
    ASSERT_EQ(theApp.m_nSentenceCount, 0) << "the lesson came before playback began";
    EXPECT_GT(paneWidth(), client * 3 / 4) << "without a lesson the video takes the width";

    ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_nSentenceCount == 2; }, 10s));
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return paneWidth() <= client / 2 + 8; }, 2s))
        << "the video keeps " << paneWidth() << " of " << client << " px";
    auto* view = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsShownOnScreen());
    EXPECT_GE(view->GetSize().x, client / 2 - 16) << "the lesson text is hidden";
    std::printf("player pane %d px, lesson text %d px of %d px\n", paneWidth(), view->GetSize().x, client);
    EXPECT_TRUE(Playing(media));
    Player().Stop();
}

// The package comes after the lesson timer has run well past its own ticks:
// it is still put in, while the media plays on.
TEST_F(OnlineLessonTest, ALateLessonIsPutInWhileTheMediaPlays)
{
    const std::string package = LessonPackage();
    SReply late = Body(package);
    late.pieces = 2;
    late.pieceGap = 3s;
    CLoopbackServer server([&](const std::string&) { return late; }, 8, 30s);
    PointSubtitleHostAt(server);
    const CString media = Clip("late.mp4", 30);

    RequestPlay(media);
    // Twelve seconds of the lesson timer, at once.
    for (int tick = 0; tick < 12 && frame->IsTimerRunning(CMainFrame::kTimerLessonOpen); ++tick)
        frame->OnTimer(CMainFrame::kTimerLessonOpen);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
    EXPECT_EQ(theApp.m_nSentenceCount, 0);

    ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_nSentenceCount == 2; }, 10s));
    EXPECT_EQ(theApp.m_strScriptPath, theApp.m_strTmpScriptPath);
    EXPECT_EQ(theApp.m_bScriptLoaded, 1);
    EXPECT_TRUE(Playing(media));
    EXPECT_TRUE(IsInSubtitleLibrary(theApp.m_strSubtitleDir, theApp.m_strMediaSha1));
    Player().Stop();
}

// A package whose directory lists one 64 MiB member 150 times with a wrong
// CRC: downloading and unpacking it through the look-up leaves the window's
// timers on time, ends within a second, and keeps nothing.
TEST_F(OnlineLessonTest, AHostilePackageNeverStopsTheWindow)
{
    const std::string hostile = testzip::OverlappingEntriesPackage(150);
    CLoopbackServer server([&](const std::string&) { return Body(hostile); }, 8, 30s);
    PointSubtitleHostAt(server);
    const CString media = Clip("hostile.mp4", 10);

    // The frame's own start-up step, done before the measurement.
    if (frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup))
        frame->OnTimer(CMainFrame::kTimerDelayedStartup);
    testsupport::RunLoopFor(300ms);
    KeepMessagesForTheTest();

    // A 20 ms timer of the test: the longest time between two of its ticks
    // is how long the window stopped answering, against its idle ticks
    // before and after.
    constexpr auto kBeat = 20ms;
    const double idleBefore = testsupport::IdleHoldMs(kBeat);
    testsupport::WindowPing beat(kBeat);
    const Clock::time_point start = Clock::now();
    RequestPlay(media);
    // The media is opened after the package's end, so the gap measured is
    // the package's alone (opening a media takes the window a moment).
    ASSERT_TRUE(frame->IsTimerRunning(CMainFrame::kTimerLessonOpen));
    frame->KillTimer(CMainFrame::kTimerLessonOpen);
    beat.Start();
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return LookUp() == ESubtitleJobEnd::Failed; }, 5s));
    const Clock::duration took = Clock::now() - start;
    // A stop of the window shows at the beat after it.
    testsupport::RunLoopFor(100ms);
    beat.Stop();
    EXPECT_LT(took, 1s);
    testsupport::SStall stall = beat.Hold();
    stall.idleMs = std::max(idleBefore, testsupport::IdleHoldMs(kBeat));
    EXPECT_TRUE(testsupport::HeldUnder(stall, 200ms));
    EXPECT_FALSE(IsInSubtitleLibrary(theApp.m_strSubtitleDir, theApp.m_strMediaSha1));
    frame->OnTimer(CMainFrame::kTimerLessonOpen);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return Playing(media); }, 4s));
    // Told once the media plays, naming the host and the package's fault.
    EXPECT_TRUE(MessageComes("字幕服务器 " + CString(Host(server).c_str()) + " 提供的字幕包无法使用：压缩包中的文件太多。",
                             4s));
    Player().Stop();
}

// Packages a hostile host could have planted in the store under a media's
// digest. Opening that media reads the store off the interface thread, and
// a lesson package holds a handful of members, so none of them stops the
// window; each is removed from the store and the host asked again, whose
// lesson then comes. No message names the program's staging files.
TEST_F(OnlineLessonTest, AStoredHostilePackageStopsNoWindowAndIsReplaced)
{
    const std::string lesson = testzip::LessonBytes("from the host");
    const std::string fresh = testzip::WriterPackage({{"lesson.script", lesson}});
    CLoopbackServer server([&](const std::string&) { return Body(fresh); }, 16, 60s);
    PointSubtitleHostAt(server);
    struct Case {
        const char* what;
        std::string package;
        int seconds;   // of the clip, which gives it a digest of its own
    };
    const Case cases[] = {
        {"zip64, 250,000 entries over one 64 MiB member",
         testzip::RepeatedEntriesPackage({{"a", std::string(static_cast<size_t>(kZipMaxMemberBytes), 'a')}}, 250'000,
                                         true),
         11},
        {"zip64, 250,000 broken entries, then a good lesson",
         testzip::RepeatedEntriesPackage({{"b", "broken"}, {"lesson.script", testzip::LessonBytes("planted")}},
                                         250'000, true),
         12},
        {"60,000 entries of a picture", testzip::RepeatedEntriesPackage({{"c", "\x89PNG picture"}}, 60'000, false), 13},
    };
    if (frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup))
        frame->OnTimer(CMainFrame::kTimerDelayedStartup);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString media = Clip("stored" + std::to_string(c.seconds) + ".mp4", c.seconds);
        const CString digest =
            frame->m_fileSha1.GetFileSha1(media, theApp.m_strSha1TmpPath, theApp.m_strSha1TmpPath2);
        ASSERT_FALSE(digest.IsEmpty());
        program.write("planted.zip", c.package);
        ASSERT_TRUE(StoreSubtitlePackage(theApp.m_strSubtitleStorePath, digest, program.ansi() + "planted.zip"));
        testsupport::RunLoopFor(300ms);
        KeepMessagesForTheTest();
        testsupport::TakeMessage();

        // A 20 ms timer of the test: the longest time between two of its
        // ticks is how long the window stopped answering, against its idle
        // ticks before and after.
        constexpr auto kBeat = 20ms;
        const double idleBefore = testsupport::IdleHoldMs(kBeat);
        testsupport::WindowPing beat(kBeat);
        beat.Start();
        testsupport::RunLoopFor(100ms);
        RequestPlay(media);
        // The media is opened once the look-up has ended, so the gap is the
        // package's alone (opening a media takes the window a moment).
        frame->KillTimer(CMainFrame::kTimerLessonOpen);
        ASSERT_TRUE(testsupport::RunLoopUntil([&] { return LookUp() == ESubtitleJobEnd::Fetched; }, 20s))
            << static_cast<int>(LookUp());
        testsupport::RunLoopFor(100ms);
        beat.Stop();
        testsupport::SStall stall = beat.Hold();
        stall.idleMs = std::max(idleBefore, testsupport::IdleHoldMs(kBeat));
        const testing::AssertionResult held = testsupport::HeldUnder(stall, 200ms);
        std::printf("the window, %s: %s\n", c.what, held.message());
        EXPECT_TRUE(held);

        frame->OnTimer(CMainFrame::kTimerLessonOpen);
        ASSERT_TRUE(testsupport::RunLoopUntil([] { return theApp.m_nSentenceCount == 1; }, 6s));
        EXPECT_EQ(testzip::FirstSentence(theApp.m_strScriptPath), "from the host");
        for (CString message = testsupport::TakeMessage(); !message.IsEmpty(); message = testsupport::TakeMessage()) {
            EXPECT_LT(message.Find("AppData"), 0) << message.str();
            EXPECT_LT(message.Find("tmpscript"), 0) << message.str();
        }
        Player().Stop();
    }
}

} // namespace
