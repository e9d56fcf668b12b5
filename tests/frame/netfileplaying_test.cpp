// Download-and-play end to end: an address typed into the network-address
// bar goes through the frame to our downloader program, which fetches a
// generated video from a throttled loopback server while the frame plays the
// growing file (or waits for it to be whole); an address that gives nothing
// is reported.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/ribbon/bar.h>
#include <wx/stc/stc.h>
#include <wx/clipbrd.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "catalogue/core/talkdownload.h"
#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "online/inputnetadressdlg.h"
#include "playback/playerdlg.h"
#include "playback/playerpane.h"
#include "playback/vlcplayer.h"
#include "lesson/quenlowview.h"
#include "ui/messagebox.h"
#include "ui/mycaptionbar.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "ui/wxtext.h"
#include "core/downloaderexchange.h"
#include "core/downloaderprocess.h"
#include "core/talkdownloadreport.h"
#include "core/commandids.h"
#include "core/quenlow.h"
#include "core/updateresult.h"
#include "frame/mainfrm.h"
#include "frame/mainribbon.h"
#include "frame/ribbonstatusbar.h"
#include "tests/lessonmedia.h"
#include "tests/loopbackftpserver.h"
#include "tests/loopbackserver.h"
#include "tests/testsupport.h"
#include "tests/framesupport.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class NetFilePlayingTest : public testsupport::PlayingFrameTest {
protected:
    void SetUp() override
    {
        PlayingFrameTest::SetUp();
        // Our downloader in the program folder, started by the frame as the
        // learner's program would start it.
        fs::create_directories(program.path() + "Downloader");
        fs::copy_file(QUENLOW_DOWNLOADER, program.path() + "Downloader/HalvikSoftDownloader.exe");
        frame->m_downloaderExchange.isDownloaderRunning = [] { return RunningDownloader(theApp.m_strDownloaderPath) != 0; };
        frame->m_downloaderExchange.startProgram = [](const CString& path) { return StartDownloader(path); };
        m_downloaderPath = theApp.m_strDownloaderPath;
        // A box would wait for a click that never comes: it is noted instead.
        SetMessageBoxHandler([this](const CString& text, const CString&, long) {
            boxes.push_back(text);
            return wxOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        PlayingFrameTest::TearDown();
        // The downloader this test's frame started, found by the pid in its
        // lock file and the path of its program; no other copy is touched.
        EXPECT_TRUE(StopDownloader(m_downloaderPath));
    }
    void TypeAddress(const std::string& address)
    {
        CInputNetAdressDlg* bar = frame->m_dlgNetAddress;
        bar->ShowAt(wxPoint(0, 0));
        bar->m_editAddress->ChangeValue(address);
        bar->OnBnClickedConfirm();
    }
    // The address typed as a learner types it: 打开网络URL chosen by keys from
    // the video's context menu, the address keyed into the bar that opens,
    // and Enter. The step that never showed on screen, "" when all did.
    std::string TypeAddressByKeys(const std::string& address)
    {
        // The playlist the start-up opens across the window comes first.
        if (!testsupport::RunLoopUntil([&] { return !frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup); }, 20s))
            return "the window never finished starting";
        frame->ShowPane(frame->m_wndPlayerPane, true);
        CPlayerDlg* player = frame->m_wndPlayerPane->m_dlgPlayer;
        if (!testsupport::RunLoopUntil([&] { return testsupport::IsOnScreen(*player->m_staticVideo); }, 5s))
            return "the video is not on screen";
        const wxRect video = player->m_staticVideo->GetScreenRect();
        const wxPoint middle = video.GetPosition() + wxSize(video.width / 2, video.height / 2);
        wxUIActionSimulator input;
        input.MouseMove(middle);
        if (!testsupport::RunLoopUntil([&] { return wxGetMousePosition() == middle; }, 2s))
            return "the pointer never came over the video";
        testsupport::RunLoopFor(300ms);   // the pointer's arrival is handled before the click
        // The menu runs a loop of its own: its keys come from a timer.
        wxTimer menuKeys;
        int step = 0;
        menuKeys.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            wxUIActionSimulator keys;
            const int shown = testsupport::ShownPopupWindows();
            if (step == 0 && shown == 1) {
                keys.Char(WXK_DOWN);   // 打开媒体
                ++step;
            } else if (step == 1) {
                keys.Char(WXK_RIGHT);   // its first item, 打开网络URL
                ++step;
            } else if (step == 2 && shown == 2) {
                keys.Char(WXK_RETURN);
                ++step;
                menuKeys.Stop();
            }
        });
        menuKeys.Start(150);
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        CInputNetAdressDlg* bar = frame->m_dlgNetAddress;
        const bool chosen = testsupport::RunLoopUntil([&] { return step == 3; }, 10s);
        menuKeys.Stop();
        if (!chosen)
            return "the menu went no further than step " + std::to_string(step);
        if (!testsupport::RunLoopUntil([&] { return bar->IsShown() && testsupport::IsOnScreen(*bar->m_editAddress); }, 5s))
            return "the address bar never opened";
        if (!testsupport::FocusWindow(*bar->m_editAddress))
            return "the address box never took the keys";
        input.Text(address.c_str());
        if (!testsupport::RunLoopUntil([&] { return FromWx(bar->m_editAddress->GetValue()).str() == address; }, 10s))
            return "the box reads " + FromWx(bar->m_editAddress->GetValue()).str();
        input.Char(WXK_RETURN);
        if (!testsupport::RunLoopUntil([&] { return !bar->IsShown(); }, 5s))
            return "the bar stayed after Enter";
        return "";
    }
    // Waits until the caption bar shows `expected`, collecting every caption
    // shown meanwhile.
    bool WaitForCaption(const CString& expected, std::chrono::milliseconds within, std::vector<std::string>& captions)
    {
        return testsupport::RunLoopUntil([&] {
            const std::string caption = frame->m_wndCaptionBar->GetText().str();
            if (!caption.empty() && (captions.empty() || captions.back() != caption))
                captions.push_back(caption);
            return frame->m_wndCaptionBar->GetText() == expected;
        }, within);
    }
    // Types the address of the server's talk.mp4 and waits until the caption
    // bar says `message` followed by that address, collecting the captions
    // shown meanwhile.
    bool TypedAddressIsTold(CLoopbackServer& server, const char* message, std::chrono::milliseconds within,
                            std::vector<std::string>& captions)
    {
        const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/talk.mp4";
        TypeAddress(address);
        return WaitForCaption(CString(message) + CString(address.c_str()), within, captions);
    }
    // Program texts for a failure message: "[a] [b] ".
    static std::string Listed(const std::vector<std::string>& texts)
    {
        std::string listed;
        for (const std::string& text : texts)
            listed += "[" + theApp.AnsiToUtf8(CString(text.c_str())).str() + "] ";
        return listed;
    }
    // The update server for the check and for our downloader.
    void UseUpdateServer(int port)
    {
        program.write("AppData/CommonData/Product.cfg",
                      "ProductId=P1\nUpdateServerHost=127.0.0.1\nUpdateServerPort=" + std::to_string(port) + "\n");
        theApp.m_strProductId = "P1";
        frame->m_fnNetworkConnected = [] { return true; };
    }
    // Once the automatic check at start-up is over (it asks the server of
    // the settings then), serves the update from a host that answers each
    // request at once, as a real host answers a check while the download
    // runs, and clicks 更新软件 without a local copy. Null when the start
    // did not end.
    std::unique_ptr<CLoopbackServer> ClickUpdateServedBy(const SReply& update)
    {
        if (!testsupport::RunLoopUntil(
                [&] { return !frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup) && !frame->m_bUpdateHostPending; },
                20s))
            return nullptr;
        auto server = std::make_unique<CLoopbackServer>([&update](const std::string&) { return update; }, 8, 120s,
                                                        EAnswering::EachAtOnce);
        UseUpdateServer(server->port());
        DeleteFile(theApp.m_strUpdateDataPath);
        ClickUpdate();
        return server;
    }
    // Clicks 更新软件 on the 配置 page of the ribbon.
    void ClickUpdate()
    {
        if (frame->m_pRibbonBar->GetActiveCategory() != 4) {
            frame->m_pRibbonBar->SetActiveCategory(4);
            frame->OnChangeRibbonCategory();
            testsupport::RunLoopFor(300ms);
        }
        CRibbonCommandBar* bar = frame->m_wndRibbonBar->FindButtonBar(kCmdUpdateSoft);
        ASSERT_NE(bar, nullptr);
        const wxRect rect = bar->GetItemRect(kCmdUpdateSoft);
        ASSERT_FALSE(rect.IsEmpty());
        wxUIActionSimulator mouse;
        mouse.MouseMove(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
        testsupport::RunLoopFor(100ms);
        mouse.MouseClick();
    }
    // The names listed under 当前播放列表.
    std::vector<CString> CurrentListNames() const
    {
        CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
        wxTreeItemIdValue cookie;
        const wxTreeItemId current = tree->GetFirstChild(tree->GetRootItem(), cookie);
        std::vector<CString> names;
        if (!current.IsOk() || FromWx(tree->GetItemText(current)) != "当前播放列表")
            return names;
        wxTreeItemIdValue childCookie;
        for (wxTreeItemId item = tree->GetFirstChild(current, childCookie); item.IsOk();
             item = tree->GetNextChild(current, childCookie))
            names.push_back(tree->ItemName(item));
        return names;
    }
    bool Lists(const CString& name) const
    {
        const std::vector<CString> names = CurrentListNames();
        bool inPlayList = false;
        for (int i = 0; i < theApp.m_arrPlayList.GetSize(); ++i)
            inPlayList = inPlayList || theApp.m_arrPlayList[i].Find(name) >= 0;
        return inPlayList || std::find(names.begin(), names.end(), name) != names.end();
    }
    std::vector<CString> boxes;
    CString m_downloaderPath;
    std::string CachedFile() const { return program.path() + "CacheFolder/halviksoft.mp4"; }
};

// The file served in small pieces with pauses between them: `seconds` for the
// whole file, ranges honoured.
SReply Throttled(const std::string& bytes, std::chrono::milliseconds whole)
{
    SReply reply = Body(bytes);
    reply.ranges = true;
    reply.pieces = 100;
    reply.pieceGap = whole / 100;
    return reply;
}

TEST_F(NetFilePlayingTest, AFaststartVideoPlaysWhileItDownloads)
{
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 20, testsupport::EMp4Index::AtStart);
    const std::string video = testsupport::ReadBytes(clip);
    ASSERT_GT(video.size(), 1000u);
    const SReply paced = Throttled(video, 20s);
    CLoopbackServer server([&](const std::string&) { return paced; }, 8, 90s);

    TypeAddress("http://127.0.0.1:" + std::to_string(server.port()) + "/talk.mp4");
    bool playedWhileDownloading = false;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] {
        const bool playing =
            theApp.m_strMediaName == "halviksoft.mp4" && Player().GetState() == CVlcPlayer::kStatePlaying;
        if (playing && fs::exists(CachedFile()) && fs::file_size(CachedFile()) < video.size())
            playedWhileDownloading = true;
        return playing;
    }, 30s));
    EXPECT_TRUE(playedWhileDownloading);
    EXPECT_EQ(theApp.m_strPlayingNetFile, "true");
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return testsupport::ReadBytes(CachedFile()) == video; }, 40s));
}

// An MP4 whose index is at its end cannot start before the whole file is
// there: meanwhile the learner sees the buffering text beside the download's
// percentage and no error, and once the download is complete the video plays.
TEST_F(NetFilePlayingTest, AVideoWithItsIndexAtTheEndPlaysOnceCompleteWithoutAnError)
{
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 20, testsupport::EMp4Index::AtEnd);
    const std::string video = testsupport::ReadBytes(clip);
    ASSERT_GT(video.size(), 1000u);
    const SReply paced = Throttled(video, 15s);
    CLoopbackServer server([&](const std::string&) { return paced; }, 8, 90s);

    TypeAddress("http://127.0.0.1:" + std::to_string(server.port()) + "/talk.mp4");
    std::vector<std::string> captions;
    bool bufferingShown = false;
    bool playedEarly = false;
    const bool played = testsupport::RunLoopUntil([&] {
        const std::string caption = frame->m_wndCaptionBar->GetText().str();
        if (!caption.empty() && (captions.empty() || captions.back() != caption))
            captions.push_back(caption);
        const CString& download = theApp.m_strDownloadStatusText;
        if (theApp.m_strPlayStateText == "正在缓冲..." && download.Find("进度:") > 0 && download.Find("进度:100%") < 0 &&
            download.Find("进度:0000%") < 0)
            bufferingShown = true;
        const bool playing = theApp.m_strMediaName == "halviksoft.mp4" &&
                             Player().GetState() == CVlcPlayer::kStatePlaying && Player().GetTime() > 500;
        if (playing && testsupport::ReadBytes(CachedFile()).size() < video.size())
            playedEarly = true;
        return playing;
    }, 60s);
    std::string seen;
    for (const std::string& caption : captions)
        seen += "[" + caption + "] ";
    ASSERT_TRUE(played) << "captions: " << seen << " state: " << theApp.m_strPlayStateText.str();
    EXPECT_FALSE(playedEarly);
    EXPECT_TRUE(bufferingShown);
    EXPECT_EQ(testsupport::ReadBytes(CachedFile()), video);
    for (const std::string& caption : captions)
        EXPECT_EQ(caption.find("无法播放"), std::string::npos) << seen;
    EXPECT_EQ(theApp.m_strPlayStateText, "播放中");
}

// A clip playing while it downloads, then an address that answers 404: the
// first download is ended, so its partial file is no longer played (it
// would end where its bytes end, buffer and play again for good): it is let
// go, play is off and nothing is loaded, with the failure said.
TEST_F(NetFilePlayingTest, AnUnfinishedDownloadIsNotPlayedOnAfterANewOneFails)
{
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 20, testsupport::EMp4Index::AtStart);
    const std::string video = testsupport::ReadBytes(clip);
    ASSERT_GT(video.size(), 1000u);
    const SReply paced = Throttled(video, 60s);
    CLoopbackServer server([&](const std::string& path) { return path == "/talk.mp4" ? paced : Reply(404, "0"); }, 8,
                           90s);
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());

    TypeAddress(base + "/talk.mp4");
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] {
            return theApp.m_strMediaName == "halviksoft.mp4" && Player().GetState() == CVlcPlayer::kStatePlaying &&
                   Player().GetTime() > 300;
        },
        30s));
    ASSERT_LT(testsupport::ReadBytes(CachedFile()).size(), video.size() / 2);

    TypeAddress(base + "/missing.mp4");
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] {
            return frame->m_wndCaptionBar->GetText() ==
                   CString("网络文件下载失败：服务器上没有这个文件（回答404），地址：") + (base + "/missing.mp4").c_str();
        },
        15s));
    bool playedAgain = false;
    testsupport::RunLoopUntil([&] {
        playedAgain = playedAgain || Player().GetState() == CVlcPlayer::kStatePlaying ||
                      theApp.m_strPlayState == "OnPlay" || theApp.m_strPlayState == "OnBuffering";
        return false;
    }, 8s);
    EXPECT_FALSE(playedAgain);
    EXPECT_EQ(theApp.m_strPlayStateText, "未载入文件");
    EXPECT_TRUE(theApp.m_strPlayingNetFile.IsEmpty());
    EXPECT_TRUE(theApp.m_strMediaPath.IsEmpty());
    EXPECT_EQ(Player().OpenedMedia(), "") << "the engine holds no part to play";
    EXPECT_EQ(frame->GetTitle().Find("halviksoft.mp4"), wxNOT_FOUND) << "the window names no media";
    wxUpdateUIEvent play(kCmdPlay);
    frame->ProcessWindowEvent(play);
    EXPECT_FALSE(play.GetEnabled()) << "▶ is off";
    // The player pane's play button asks for nothing either.
    frame->m_wndPlayerPane->m_dlgPlayer->OnBnClickedPlayPause();
    testsupport::RunLoopFor(1500ms);
    EXPECT_NE(Player().GetState(), CVlcPlayer::kStatePlaying);
}

// Addresses that give nothing to play end within seconds, each with its
// cause and the address typed, never the cache file's path: an empty
// answer, a 37-byte page, a page of a few kilobytes served as media, and a
// server that takes the request and never answers (one request, told after
// one stall rather than four).
TEST_F(NetFilePlayingTest, AnAddressThatGivesNoMediaIsToldWithItsCause)
{
    std::string page = "<!DOCTYPE html><html><body>" + std::string(4000, 'x') + "</body></html>";
    SReply bigPage = Body(page);
    SReply tinyPage = Body("<html><body>not here!</body></html>\r\n");
    struct SCase {
        const char* what;
        SReply reply;
        const char* message;   // followed by the address
        std::chrono::seconds within;
    };
    const SCase cases[] = {
        {"an empty answer", Reply(200, "0"), "网络地址没有提供媒体文件：", 6s},
        {"a 37-byte page", tinyPage, "网络地址提供的是网页，不是媒体文件：", 10s},
        {"a page served as media", bigPage, "网络地址提供的是网页，不是媒体文件：", 10s},
        {"a silent server", NoAnswer(), "网络文件下载失败：服务器没有回应，地址：", 40s},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const std::string&) { return c.reply; }, 8, 60s);
        std::vector<std::string> captions;
        const bool told = TypedAddressIsTold(server, c.message, c.within, captions);
        const std::string seen = Listed(captions);
        EXPECT_TRUE(told) << seen;
        for (const std::string& caption : captions)
            EXPECT_EQ(caption.find("CacheFolder"), std::string::npos) << seen;
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_NE(theApp.m_strPlayStateText, "正在下载......");
        EXPECT_FALSE(fs::exists(CachedFile())) << "what cannot play is not kept in the cache";
    }
}

// A refused address is reported when the server refuses it, not seconds later.
TEST_F(NetFilePlayingTest, AMissingAddressIsReportedAsSoonAsTheServerAnswers)
{
    CLoopbackServer server([](const std::string&) { return Reply(404, "0"); }, 2);
    const auto asked = std::chrono::steady_clock::now();
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/missing.mp4";
    TypeAddress(address);
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] {
            return frame->m_wndCaptionBar->GetText() ==
                   CString("网络文件下载失败：服务器上没有这个文件（回答404），地址：") + address.c_str();
        },
        15s));
    const auto answered = std::chrono::steady_clock::now();
    // The downloader starts, takes the command and asks; the program reads
    // its report at the next second.
    EXPECT_LT(answered - asked, 4s);
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /missing.mp4"});
}

// A page or junk at a typed address is told with its own cause only, before
// it is played: no lesson is looked up for it, and nothing is said of one.
TEST_F(NetFilePlayingTest, APageOrJunkAtAnAddressIsNotToldAsMediaWithoutALesson)
{
    CLoopbackServer subtitles([](const std::string&) { return Reply(404, "0"); }, 16, 90s);
    const std::string settings = program.path() + "AppData/CommonData/Product.cfg";
    program.write("AppData/CommonData/Product.cfg", testsupport::ReadBytes(settings) + "SubtitleHost=127.0.0.1:" +
                                                        std::to_string(subtitles.port()) + "\n");
    std::string junk;
    for (int i = 0; i < 48 * 1024; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 251);
    struct SCase {
        const char* what;
        SReply reply;
        const char* message;   // followed by the address
    };
    const SCase cases[] = {
        {"a page served as media",
         Body("<!DOCTYPE html><html><body>" + std::string(4000, 'x') + "</body></html>"),
         "网络地址提供的是网页，不是媒体文件："},
        {"junk served as media", Body(junk), "无法播放媒体："},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CLoopbackServer server([&](const std::string&) { return c.reply; }, 8, 60s);
        std::vector<std::string> captions;
        const bool told = TypedAddressIsTold(server, c.message, 20s, captions);
        const std::string seen = Listed(captions);
        EXPECT_TRUE(told) << seen;
        // Told before they were played: no lesson was looked up for them.
        EXPECT_TRUE(subtitles.requests().empty());
        for (const std::string& caption : captions)
            EXPECT_EQ(caption.find("没有匹配到字幕文件"), std::string::npos) << seen;
        testsupport::RunLoopFor(1500ms);
        EXPECT_NE(frame->m_wndCaptionBar->GetText(), "没有匹配到字幕文件！");
    }
}


// Each address that brings no media says what failed, why, and where: the
// caption names the cause and the address typed, and nothing is left in the
// cache to be taken for media.
TEST_F(NetFilePlayingTest, EachFailedDownloadIsToldWithItsCauseAndAddress)
{
    SFtpFile talk;
    talk.bytes = std::string(1000, 'x');
    CLoopbackFtpServer ftp({{"/pub/talk.mp4", talk}}, 120s);
    const std::string ftpAddress = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/pub/talk.mp4";
    // A port nothing listens on: a server that is closed, found by binding and closing one.
    const int closedPort = [] {
        CLoopbackServer probe([](const std::string&) { return Reply(404, "0"); }, 0, 1s);
        return probe.port();
    }();
    SReply announcedHuge = Body(std::string(70000, 'v'));
    announcedHuge.contentLength = "5368709120";   // 5 GiB
    struct SCase {
        const char* what;
        std::function<SReply(const std::string& path)> reply;   // null: the closed port
        std::string path;
        const char* cause;
        std::chrono::seconds within = 15s;
    };
    const std::vector<SCase> cases = {
        {"a missing file", [](const std::string&) { return Reply(404, "0"); }, "/talk.mp4",
         "服务器上没有这个文件（回答404）"},
        {"a refused connection (not asked again)", nullptr, "/talk.mp4", "服务器拒绝连接", 5s},
        {"a redirection loop", [](const std::string&) { return Reply(302, "0", "/loop.mp4"); }, "/loop.mp4",
         "网址被反复转向（转向次数过多）"},
        {"a redirection to ftp", [&](const std::string&) { return Reply(302, "0", ftpAddress); }, "/talk.mp4",
         nullptr},
        {"a file the FTP server lacks", nullptr, "ftp", "FTP服务器上没有这个文件（回答550）"},
        {"5 GiB announced", [&](const std::string&) { return announcedHuge; }, "/huge.mp4", "文件超过4 GB的上限"},
        {"a body of zeros", [](const std::string&) { return Body(std::string(1 << 20, '\0')); }, "/zeros.mp4",
         "收到的内容不是媒体文件"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<CLoopbackServer> server;
        std::string address;
        if (c.path == "ftp") {
            address = "ftp://127.0.0.1:" + std::to_string(ftp.port()) + "/pub/missing.mp4";
        } else if (!c.reply) {
            address = "http://127.0.0.1:" + std::to_string(closedPort) + c.path;
        } else {
            server.emplace(c.reply, 8, 60s);
            address = "http://127.0.0.1:" + std::to_string(server->port()) + c.path;
        }
        const CString cause = c.cause ? CString(c.cause) : CString("网址被转向不支持的地址：") + ftpAddress.c_str();
        const CString expected = "网络文件下载失败：" + cause + "，地址：" + address.c_str();
        std::vector<std::string> captions;
        TypeAddress(address);
        EXPECT_TRUE(WaitForCaption(expected, c.within, captions)) << Listed(captions);
        EXPECT_FALSE(fs::exists(CachedFile())) << "nothing that cannot play stays in the cache";
    }
}

// Bytes that look like nothing at all: no media container starts this way.
std::string Junk(size_t size)
{
    std::string junk;
    junk.reserve(size);
    for (size_t i = 0; i < size; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 251);
    return junk;
}

// What is typed into the address bar is judged at once when it is no
// address (no download is asked for), fetched in whatever case its scheme
// is written, and junk at an address is told as soon as its first bytes
// have come, also right after a talk has come whole and plays: the download
// stops and nothing of it stays in the cache folder or in 当前播放列表, also
// when another address is typed meanwhile, by keys as a learner types it.
// How long junk, or a missing file typed while junk still comes, takes to
// be told is held against a missing file typed after a whole talk: each is
// told at the program's first reading of the downloader's report on it. The
// host answers each request at once, as a real one does while it still
// sends another.
TEST_F(NetFilePlayingTest, TypedAddressesAreJudgedAndNothingUnplayableIsKept)
{
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 3, testsupport::EMp4Index::AtStart);
    const SReply video = Body(testsupport::ReadBytes(clip));
    const std::string junk = Junk(2 << 20);
    const SReply slowJunk = Throttled(junk, 36s);   // 58 KB/s
    // Junk that starts as an MP4 would: the engine may yet play it whole,
    // so it is waited for.
    const std::string mp4Junk = testsupport::AsMp4(junk);
    const SReply slowMp4Junk = Throttled(mp4Junk, 60s);
    CLoopbackServer server(
        [&](const std::string& path) {
            if (path == "/talk.mp4")
                return video;
            if (path == "/junk.mp4")
                return slowJunk;
            if (path == "/mp4junk.mp4")
                return slowMp4Junk;
            return Reply(404, "0");
        },
        24, 240s, EAnswering::EachAtOnce);
    const std::string host = "127.0.0.1:" + std::to_string(server.port());
    const CString noAddress = "既不是网络地址，也不是本机的文件：";
    const CString missing = "网络文件下载失败：服务器上没有这个文件（回答404），地址：http://";
    enum class ETimed { No, Reference, Held };
    struct SCase {
        const char* what;
        std::string typed;
        CString box;                // the box said at once, "" for none
        std::string thenTyped;      // typed once the first download is under way
        CString caption;            // what the caption bar comes to say
        bool plays = false;
        bool byKeys = false;        // typed through the player's menu and the bar
        ETimed timed = ETimed::No;
        // thenTyped the moment the first is asked to play, not once 100 KB of it are there
        bool atPlayRequest = false;
    };
    const SCase cases[] = {
        {"a scheme in capitals", "HTTP://" + host + "/talk.mp4", "", "", "", true},
        {"a missing file after a whole talk", "http://" + host + "/missing.mp4", "", "",
         missing + host.c_str() + "/missing.mp4", false, false, ETimed::Reference},
        {"no scheme", host + "/talk.mp4", "", "", "", true},
        {"junk after a whole talk", "http://" + host + "/junk.mp4", "", "",
         CString("无法播放媒体：http://") + host.c_str() + "/junk.mp4", false, false, ETimed::Held},
        {"a Windows path", "C:\\lessons\\lesson1.mp4", noAddress + "C:\\lessons\\lesson1.mp4", "", ""},
        {"a bare file name", "lesson1.mp4", noAddress + "lesson1.mp4", "", ""},
        {"junk left for another address", "http://" + host + "/mp4junk.mp4", "", "http://" + host + "/gone.mp4",
         missing + host.c_str() + "/gone.mp4", false, false, ETimed::Held},
        {"junk left for another address, typed by keys", "http://" + host + "/mp4junk.mp4", "",
         "http://" + host + "/gone.mp4", missing + host.c_str() + "/gone.mp4", false, true, ETimed::Held},
        {"junk left for another address as it is to play", "http://" + host + "/mp4junk.mp4", "",
         "http://" + host + "/gone.mp4", missing + host.c_str() + "/gone.mp4", false, false, ETimed::Held, true},
    };
    std::chrono::milliseconds reference {0};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const size_t asked = server.requests().size();
        const int64_t sentBefore = server.bodyBytesSent();
        if (c.byKeys) {
            ASSERT_EQ(TypeAddressByKeys(c.typed), "");
        } else {
            TypeAddress(c.typed);
        }
        std::vector<std::string> captions;
        if (!c.box.IsEmpty()) {
            EXPECT_EQ(boxes, std::vector<CString>{c.box});
            EXPECT_TRUE(frame->m_dlgNetAddress->IsShown()) << "the text can be put right";
            frame->m_dlgNetAddress->Hide();
            testsupport::RunLoopFor(1500ms);
            EXPECT_EQ(server.requests().size(), asked) << "nothing was fetched";
            EXPECT_FALSE(frame->m_downloadProgress.m_bAwaitingTask);
            continue;
        }
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes[0].str());
        if (c.plays) {
            ASSERT_TRUE(testsupport::RunLoopUntil([&] { return server.requests().size() > asked; }, 15s));
            EXPECT_EQ(server.requests()[asked], "GET /talk.mp4");
            // Played once it has come whole, as a short talk does; the next
            // address is typed in its last second, so that it ends before
            // that address's download is under way.
            EXPECT_TRUE(testsupport::RunLoopUntil([&] {
                return theApp.m_strMediaName == "halviksoft.mp4" && Player().GetState() == CVlcPlayer::kStatePlaying &&
                       frame->m_downloadProgress.IsDownloadComplete() && Player().GetTime() >= 2000;
            }, 30s));
            continue;
        }
        if (!c.thenTyped.empty()) {
            ASSERT_TRUE(testsupport::RunLoopUntil(
                [&] {
                    return c.atPlayRequest ? theApp.m_strPendingCommand == "HalvikEnglishPlayNetFile:"
                                           : fs::exists(CachedFile()) && fs::file_size(CachedFile()) > 100000;
                },
                30s));
            if (c.byKeys) {
                ASSERT_EQ(TypeAddressByKeys(c.thenTyped), "");
            } else {
                TypeAddress(c.thenTyped);
            }
        }
        const auto given = std::chrono::steady_clock::now();
        // The whole junk takes 36 s to come: told while less than half of it
        // has been sent, the verdict did not wait for its end.
        EXPECT_TRUE(WaitForCaption(c.caption, 40s, captions)) << Listed(captions);
        const auto told = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - given);
        std::printf("%s: told %lld ms after the address was given\n", c.what, static_cast<long long>(told.count()));
        if (c.timed == ETimed::Reference) {
            reference = told;
            continue;   // the whole talk before stays: it plays
        }
        // The two reports are read at different seconds of the program's
        // reading: a second apart at most, and a little for the reading. An
        // address typed while junk still comes waits besides for the junk's
        // transfer to stop, which takes up to a second of the transfer
        // library's own.
        if (c.timed == ETimed::Held) {
            const auto allowed = c.thenTyped.empty() ? 1500ms : 2500ms;
            EXPECT_GT(reference.count(), 0);
            EXPECT_LT(told, reference + allowed) << "the missing file was told after " << reference.count() << " ms";
        }
        if (c.thenTyped.empty()) {
            EXPECT_LT(server.bodyBytesSent() - sentBefore, static_cast<int64_t>(junk.size() / 2));
        } else {
            // Nothing of the junk left behind is opened meanwhile.
            for (const std::string& caption : captions)
                EXPECT_TRUE(caption == "成功获取下载地址，正在下载，请稍等......" || CString(caption.c_str()) == c.caption)
                    << Listed(captions);
        }
        testsupport::RunLoopFor(2500ms);
        EXPECT_FALSE(fs::exists(CachedFile())) << "nothing that cannot play stays in the cache";
        EXPECT_FALSE(Lists("halviksoft.mp4")) << "nor is listed";
        // The download of the junk has stopped.
        const int64_t sent = server.bodyBytesSent();
        testsupport::RunLoopFor(2000ms);
        EXPECT_EQ(server.bodyBytesSent(), sent);
    }
}

// Junk typed while a lesson plays: once it is refused, nothing of the media
// before or of the junk's download stays on show. The lesson view holds no
// sentence of the lesson before, and the download field goes back to the
// idle text at once, not after the junk's last figures have aged.
TEST_F(NetFilePlayingTest, RefusedJunkLeavesNoLessonAndNoFiguresBehind)
{
    theApp.m_arrPlayList.RemoveAll();
    theApp.m_arrPlayList.Add(MakeStory("story", {"The first line.", "The second line.", "The third line."}, 20));
    theApp.m_nPlayIndex = 0;
    frame->DispatchCommand("HalvikSoftPlayerPlayLocalFile:");
    auto* view = dynamic_cast<CQuenlowView*>(frame->FindView(kViewLesson));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(testsupport::RunLoopUntil([&] {
        return theApp.m_nSentenceCount == 3 && Player().GetState() == CVlcPlayer::kStatePlaying;
    }, 30s));
    ASSERT_TRUE(testsupport::WaitForLessonText(*view));

    const SReply slowJunk = Throttled(Junk(2 << 20), 36s);
    CLoopbackServer server([&](const std::string&) { return slowJunk; }, 8, 90s, EAnswering::EachAtOnce);
    const std::string address = "http://127.0.0.1:" + std::to_string(server.port()) + "/junk.mp4";
    TypeAddress(address);
    std::vector<std::string> captions;
    ASSERT_TRUE(WaitForCaption(CString("无法播放媒体：") + address.c_str(), 40s, captions)) << Listed(captions);
    auto downloadField = [&] { return frame->m_wndStatusBar->FindElement(kStatusDownloadElement)->GetText(); };
    const CString idle = "速度:0000 KB/s 进度:0000%";
    EXPECT_EQ(downloadField(), idle);
    EXPECT_EQ(theApp.m_nSentenceCount, 0);
    EXPECT_EQ(view->m_richText->GetLength(), 0) << "the lesson before is no lesson of nothing loaded";
    // Reports the downloader wrote before it stopped bring no figure back.
    testsupport::RunLoopFor(2500ms);
    EXPECT_EQ(downloadField(), idle);
}

// A talk downloading when an address is typed goes on: the address
// replaces only the download-and-play before it, and the talk arrives whole
// from its one request while the address's video plays.
TEST_F(NetFilePlayingTest, ATalkDownloadGoesOnWhenAnAddressIsTyped)
{
    const std::string talk = testsupport::AsMp4(Junk(400 << 10));
    const SReply slowTalk = Throttled(talk, 8s);
    CLoopbackServer talks([&](const std::string& path) { return path == "/talks/Slow.mp4" ? slowTalk : Reply(404, "0"); },
                          8, 90s);
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 3, testsupport::EMp4Index::AtStart);
    const SReply video = Body(testsupport::ReadBytes(clip));
    CLoopbackServer media([&](const std::string&) { return video; }, 8, 90s);

    // The talk asked for as the playlist pane asks: handed over, and put on
    // the clipboard, where the downloader takes it.
    const std::string commands = "HalvikSoftDL:http://127.0.0.1:" + std::to_string(talks.port()) + "/talks/Slow.mp4  ";
    ASSERT_TRUE(WriteTalkHandOver(theApp.m_strAppDir, commands));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(commands));
    wxTheClipboard->Close();
    ASSERT_TRUE(frame->m_downloaderExchange.EnsureDownloaderRuns());
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return talks.bodyBytesSent() > 40 * 1000; }, 20s));
    ASSERT_LT(talks.bodyBytesSent(), static_cast<int64_t>(talk.size() / 2)) << "the talk is still under way";

    TypeAddress("http://127.0.0.1:" + std::to_string(media.port()) + "/clip.mp4");
    EXPECT_TRUE(testsupport::RunLoopUntil([&] {
        return theApp.m_strMediaName == "halviksoft.mp4" && Player().GetState() == CVlcPlayer::kStatePlaying;
    }, 30s));
    EXPECT_TRUE(testsupport::RunLoopUntil(
        [&] { return testsupport::ReadBytes(program.path() + "Playlist/Slow.mp4") == talk; }, 30s))
        << talks.bodyBytesSent() << " bytes of the talk sent";
    EXPECT_EQ(talks.requests(), std::vector<std::string>{"GET /talks/Slow.mp4"});
}

// A talk asked for as the playlist pane asks (下载视频 → 普通清晰度 on a talk
// of 未下载) from a host that answers in each of these ways: only a whole
// video is kept in the playlist folder, told "下载完成" and leaves 未下载;
// whatever else came is told as a failure, leaves nothing, and the talk can
// be asked for again.
TEST_F(NetFilePlayingTest, ATalkIsKeptAndToldDoneOnlyWhenItsWholeVideoCame)
{
    const std::string video = testsupport::AsMp4(Junk(600'000));
    const size_t at40 = video.size() * 40 / 100;
    struct SRow {
        const char* host;
        std::function<SReply(int request)> reply;
        bool kept;
        const char* told;   // the caption after the talk's name
        size_t requests;
    };
    const std::vector<SRow> rows = {
        {"a web page", [](int) { return Page("<!DOCTYPE html><html><body>" + std::string(1100, 'p') + "</body></html>"); },
         false, "（服务器发来的是网页，不是媒体文件）", 1},
        {"junk with a length", [](int) { return Body(Junk(2 << 20)); }, false, "（收到的内容不是媒体文件）", 1},
        {"cut at 40% without a length, then the rest asked for",
         [&](int request) {
             SReply reply = Body(video);
             reply.unannounced = true;
             reply.ranges = true;
             if (request == 0)
                 reply.closeAt = at40;
             return reply;
         },
         true, "", 2},
        {"cut at 40% without a length by a host that ignores ranges",
         [&](int) {
             SReply reply = Body(video);
             reply.unannounced = true;
             reply.closeAt = at40;
             return reply;
         },
         false, "（服务器没有告知文件大小，连接在收到240000字节后关闭，无法确认文件完整；已从断点重试4次）", 5},
        {"cut with a length, then the rest asked for",
         [&](int request) {
             SReply reply = Body(video);
             reply.ranges = true;
             if (request == 0)
                 reply.closeAt = at40;
             return reply;
         },
         true, "", 2},
        {"a 404",
         [](int) {
             SReply reply = Page("<html>not here</html>");
             reply.status = 404;
             return reply;
         },
         false, "（服务器上没有这个文件（回答404））", 1},
        {"a whole video", [&](int) { return Body(video); }, true, "", 1},
    };
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return !frame->IsTimerRunning(CMainFrame::kTimerDelayedStartup); }, 20s));
    std::atomic<size_t> row {0};
    std::atomic<int> rowRequests {0};
    CLoopbackServer server([&](const std::string&) { return rows[row].reply(rowRequests++); }, 64, 300s);
    program.write("AppData/CommonData/Product.cfg", "TalkVideoHost=127.0.0.1:" + std::to_string(server.port()) + "\n");

    auto command = [&](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    };
    command(kCmdCategoryAll);
    command(kCmdFilterScript);   // 未下载
    CLocalViewTree* tree = frame->m_wndPlayListPane->m_wndTree;
    auto listedTalk = [&](const CString& name) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie))
            if (TalkFileNameOf(FromWx(tree->GetItemText(item))) == name)
                return item;
        return wxTreeItemId();
    };
    CString name;
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk() && name.IsEmpty();
             item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            const CString talk = TalkFileNameOf(FromWx(tree->GetItemText(item)));
            if (talk.Right(4) == ".mp4" && talk.Find("-light") < 0 && talk.Find("-480p") < 0)
                name = talk;
        }
    }
    ASSERT_FALSE(name.IsEmpty()) << "no talk of normal quality is missing in a new program folder";
    const std::string kept = program.path() + "Playlist/" + AnsiToUtf8Bytes(name.view());

    for (size_t r = 0; r < rows.size(); ++r) {
        const SRow& c = rows[r];
        SCOPED_TRACE(c.host);
        row = r;
        rowRequests = 0;
        const size_t requestsBefore = server.requests().size();
        const wxTreeItemId item = listedTalk(name);
        ASSERT_TRUE(item.IsOk()) << "the talk is in 未下载 before it is asked for";
        tree->UnselectAll();
        tree->SelectItem(item);
        frame->m_wndCaptionBar->SetText(CString());   // the row before's end is not this one's
        frame->m_wndPlayListPane->OnDownloadTalk(ETalkQuality::Normal);

        // The talk's end, whichever it is, then what it says.
        CString told;
        EXPECT_TRUE(testsupport::RunLoopUntil([&] {
            const CString caption = frame->m_wndCaptionBar->GetText();
            if (caption.Find("下载完成：" + name) == 0 || caption.Find("下载失败：" + name) == 0)
                told = caption;
            return !told.IsEmpty();
        }, 40s));
        EXPECT_EQ(told, (c.kept ? "下载完成：" : "下载失败：") + name + c.told);
        EXPECT_EQ(fs::exists(kept), c.kept);
        if (c.kept) {
            EXPECT_TRUE(testsupport::ReadBytes(kept) == video) << "kept byte for byte as the host has it";
        }
        for (const auto& entry : fs::directory_iterator(program.path() + "Playlist"))
            EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
        EXPECT_EQ(server.requests().size() - requestsBefore, c.requests);
        // The list is refilled as the learner refills it: a kept talk is 已下载.
        command(kCmdFilterScript);
        EXPECT_EQ(listedTalk(name).IsOk(), !c.kept) << "in 未下载";
        command(kCmdFilterBoth);   // 已下载
        EXPECT_EQ(listedTalk(name).IsOk(), c.kept) << "in 已下载";
        // The next row asks for the same talk again.
        if (fs::exists(kept))
            fs::remove(kept);
        command(kCmdFilterScript);
    }
}

// 更新软件 clicked again while the update downloads: the learner is told the
// download is under way, the update is fetched once and its end told once.
TEST_F(NetFilePlayingTest, ASecondUpdateCheckWhileTheUpdateDownloadsFetchesItOnce)
{
    SReply update;
    update.generated = 20 << 20;
    update.pieceGap = 12ms;   // 64 KB a piece: 20 MB in about 4 s
    const std::unique_ptr<CLoopbackServer> served = ClickUpdateServedBy(update);
    ASSERT_TRUE(served);
    CLoopbackServer& server = *served;
    std::vector<std::string> captions;
    ASSERT_TRUE(WaitForCaption("检测到软件有可更新项，正在更新......", 10s, captions)) << Listed(captions);
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return theApp.m_strDownloadStatusText.Find("软件更新 进度:") == 0 && server.bodyBytesSent() > (1 << 20); },
        20s))
        << theApp.m_strDownloadStatusText.str();
    ASSERT_LT(server.bodyBytesSent(), update.generated / 2) << "the download is still under way";

    ClickUpdate();
    ASSERT_LT(server.bodyBytesSent(), update.generated) << "the second click came while the update downloaded";
    // The notice names no figure of its own: the field beside it climbs on,
    // and a copy of its figure would stand still.
    EXPECT_TRUE(testsupport::RunLoopUntil(
        [&] { return frame->m_wndCaptionBar->GetText() == CMainFrame::kUpdateUnderWayText; }, 3s))
        << frame->m_wndCaptionBar->GetText().str();

    int doneNotices = 0;
    bool doneShown = false;
    ASSERT_TRUE(testsupport::RunLoopUntil([&] {
        const bool shown = frame->m_wndCaptionBar->GetText() == "软件更新下载完成。";
        doneNotices += shown && !doneShown ? 1 : 0;
        doneShown = shown;
        return shown;
    }, 60s));
    EXPECT_EQ(theApp.m_strDownloadStatusText.Find("软件更新"), -1)
        << "no figure stays beside the end: " << theApp.m_strDownloadStatusText.str();
    // A second download, had one been queued, would have asked by now.
    testsupport::RunLoopUntil([&] {
        const bool shown = frame->m_wndCaptionBar->GetText() == "软件更新下载完成。";
        doneNotices += shown && !doneShown ? 1 : 0;
        doneShown = shown;
        return false;
    }, 4s);
    EXPECT_EQ(doneNotices, 1);
    const std::vector<int64_t> sent = server.bodyBytes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), update.generated), 1) << "whole GETs of the update";
    EXPECT_LE(server.requests().size(), 2u) << "one check, one download";
    EXPECT_EQ(fs::file_size(theApp.m_strUpdateDataPath.str()), static_cast<uintmax_t>(update.generated));
}

// The program closed while a download-and-play runs and started again two
// seconds later: the closed window's download ends (its part is removed)
// and the new window never shows its figures.
TEST_F(NetFilePlayingTest, ARestartWhileADownloadRunsEndsItAndShowsNoneOfItsFigures)
{
    // The body starts as an MP4 file does (an ftyp box): the window stops a
    // download whose first bytes are no media, and this one must still run
    // when the window closes.
    const std::string body = testsupport::AsMp4(std::string(4 << 20, 'm'));
    SReply paced = Body(body);
    paced.pieces = 400;
    paced.pieceGap = 200ms;                 // 80 s for what it sends
    paced.contentLength = "104857600";     // and 100 MB announced
    paced.ranges = true;
    CLoopbackServer server([&](const std::string&) { return paced; }, 8, 120s);
    TypeAddress("http://127.0.0.1:" + std::to_string(server.port()) + "/long.mp4");
    // The window shows the running download's figures (under 1% of the
    // announced 100 MB), not the idle text it shows before the first report.
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return testsupport::ReadBytes(CachedFile()).size() > 20000 &&
                     theApp.m_strDownloadStatusText.Find("KB/s 进度:0.") > 0; },
        testsupport::TimeAllowance(20s)))
        << theApp.AnsiToUtf8(theApp.m_strDownloadStatusText).str();
    const pid_t downloader = RunningDownloader(m_downloaderPath);
    ASSERT_NE(downloader, 0);

    frame->Close(true);
    testsupport::DestroyApplicationWindows();
    frame = nullptr;
    testsupport::RunLoopFor(2s);   // the learner starts the program again
    frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    frame->m_downloaderExchange.isDownloaderRunning = [] { return RunningDownloader(theApp.m_strDownloaderPath) != 0; };
    frame->m_downloaderExchange.startProgram = [](const CString& path) { return StartDownloader(path); };

    std::vector<std::string> statuses;
    std::vector<int64_t> sizes;
    testsupport::RunLoopUntil([&] {
        const std::string status = frame->m_wndStatusBar->FindElement(kStatusDownloadElement)->GetText().str();
        if (statuses.empty() || statuses.back() != status)
            statuses.push_back(status);
        std::error_code error;
        const auto size = fs::file_size(CachedFile(), error);
        const int64_t now = error ? -1 : static_cast<int64_t>(size);
        if (sizes.empty() || sizes.back() != now)
            sizes.push_back(now);
        return false;
    }, 6s);
    const std::string seen = Listed(statuses);
    for (const std::string& status : statuses)
        EXPECT_NE(status.find("速度:0000 KB/s"), std::string::npos) << seen;
    std::string growth;
    for (const int64_t size : sizes)
        growth += std::to_string(size) + " ";
    EXPECT_EQ(sizes.back(), -1) << "the part of the closed window's download is gone: " << growth;
}

// ✕ while the update downloads from a host that gives no length: the
// download stops with the program instead of running on to its bound, and
// the program started again tells the learner how it ended.
TEST_F(NetFilePlayingTest, AnUpdateOfUnknownSizeStopsAtTheCloseAndTheNextStartTellsIt)
{
    SReply endless;   // 2 GB without a length, about 20 MB a second
    endless.generated = int64_t{2} << 30;
    endless.unannounced = true;
    endless.pieceGap = 3ms;
    const std::unique_ptr<CLoopbackServer> served = ClickUpdateServedBy(endless);
    ASSERT_TRUE(served);
    CLoopbackServer& server = *served;
    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return theApp.m_strDownloadStatusText.Find("软件更新 已收到") == 0 && server.bodyBytesSent() > (8 << 20); },
        20s))
        << theApp.m_strDownloadStatusText.str();

    const int64_t sentAtClose = server.bodyBytesSent();
    frame->Close(true);
    testsupport::DestroyApplicationWindows();
    frame = nullptr;
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return RunningDownloader(m_downloaderPath) == 0; }, 10s))
        << "the downloader ends with the program";
    const int64_t sentAfterClose = server.bodyBytesSent() - sentAtClose;
    EXPECT_LT(sentAfterClose, int64_t{64} << 20) << "an unbounded download would take 512 MB";
    EXPECT_FALSE(fs::exists(theApp.m_strUpdateDataPath.str() + ".part"));
    EXPECT_FALSE(fs::exists(theApp.m_strUpdateDataPath.str()));

    frame = testsupport::ShowTestFrame(program.ansi(), document);
    ASSERT_NE(frame, nullptr);
    frame->m_downloaderExchange.isDownloaderRunning = [] { return RunningDownloader(theApp.m_strDownloaderPath) != 0; };
    frame->m_downloaderExchange.startProgram = [](const CString& path) { return StartDownloader(path); };
    frame->m_fnNetworkConnected = [] { return true; };
    std::vector<std::string> captions;
    EXPECT_TRUE(WaitForCaption(CString("软件更新下载失败：") + kUpdateStoppedAtCloseCause, 10s, captions))
        << Listed(captions);
    EXPECT_FALSE(FileExists(UpdateResultPath(theApp.m_strAppDir))) << "told once";
}

// Once the window has closed, the downloader it started ends as well (it
// has nothing left to fetch) instead of idling on for minutes.
TEST_F(NetFilePlayingTest, TheDownloaderEndsAfterTheWindow)
{
    const std::string clip = program.path() + "clip.mp4";
    testsupport::MakeH264Clip(clip, 2, testsupport::EMp4Index::AtStart);
    const SReply whole = Body(testsupport::ReadBytes(clip));
    CLoopbackServer server([&](const std::string&) { return whole; }, 8, 60s);
    TypeAddress("http://127.0.0.1:" + std::to_string(server.port()) + "/short.mp4");
    ASSERT_TRUE(testsupport::RunLoopUntil([&] { return theApp.m_strDownloadStatusText == "速度:0 KB/s 进度:100%"; }, 20s));
    const pid_t downloader = RunningDownloader(m_downloaderPath);
    ASSERT_NE(downloader, 0);

    frame->Close(true);
    testsupport::DestroyApplicationWindows();
    frame = nullptr;
    EXPECT_TRUE(testsupport::RunLoopUntil([&] { return RunningDownloader(m_downloaderPath) == 0; }, 5s));
}

} // namespace
