// A video's path pasted into the network-address bar, as a "file://"
// address from a browser: the video plays from where it is, with the lesson
// beside it, and the downloader is never asked. Real frame, real media
// engine (dummy outputs), timers running for real.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "online/inputnetadressdlg.h"
#include "platform/file.h"
#include "platform/percentencode.h"
#include "playback/vlcplayer.h"
#include "ui/messagebox.h"
#include "ui/wxtext.h"
#include "core/quenlow.h"
#include "frame/mainfrm.h"
#include "tests/lessonmedia.h"
#include "tests/framesupport.h"

namespace {

using namespace std::chrono_literals;

class LocalPathAddressTest : public testsupport::PlayingFrameTest {
protected:
    void SetUp() override
    {
        PlayingFrameTest::SetUp();
        // A box would wait for a click that never comes: it is noted instead.
        SetMessageBoxHandler([this](const CString& text, const CString&, long) {
            boxes.push_back(text.str());
            return wxOK;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        PlayingFrameTest::TearDown();
    }
    std::vector<std::string> boxes;
};

TEST_F(LocalPathAddressTest, AVideoPathTypedAsAnAddressPlaysWithItsLesson)
{
    // A folder with a Chinese name and a blank, as the address spells them.
    const std::string folderFs = program.path() + reinterpret_cast<const char*>(u8"我的 视频/");
    std::filesystem::create_directories(folderFs);
    testsupport::MakeClip(folderFs + "talk.mp4");
    const CString media = FromFsPath(folderFs + "talk.mp4");
    const CString lesson = FromFsPath(folderFs + "talk.script");
    testsupport::MakeLesson(lesson);
    const CString address = CString("file://") + PercentEncode(folderFs + "talk.mp4", "/");

    CInputNetAdressDlg* bar = frame->m_dlgNetAddress;
    bar->ShowAt(wxPoint(0, 0));
    bar->m_editAddress->ChangeValue(ToWx(address));
    bar->OnBnClickedConfirm();
    EXPECT_FALSE(bar->IsShown());
    EXPECT_TRUE(boxes.empty()) << boxes.front();

    ASSERT_TRUE(testsupport::RunLoopUntil(
        [&] { return Player().GetState() == 3 && theApp.m_strMediaPath == media && theApp.m_nSentenceCount == 2; },
        15s))
        << "media " << theApp.m_strMediaPath.str() << ", lesson " << theApp.m_strScriptPath.str();
    EXPECT_EQ(theApp.m_strScriptPath, lesson);
    EXPECT_EQ(theApp.m_strMediaName, "talk.mp4");
    EXPECT_TRUE(theApp.m_strPlayingNetFile.IsEmpty());
    EXPECT_TRUE(theApp.m_strDlAndPlayCommand.IsEmpty());
    EXPECT_FALSE(frame->m_downloadProgress.m_bAwaitingTask);
}

} // namespace
