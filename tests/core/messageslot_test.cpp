// The show-message slot: kinds by name, whole seconds, notices waiting in
// order, and consistent hand-over from a worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/quenlow.h"

namespace {

TEST(MessageSlotTest, KindAndTimeFollowTheCaller)
{
    struct Case {
        const char* kind;
        int milliseconds;
        int expectedKind;
        int expectedSeconds;
    };
    const Case cases[] = {
        {"error", 5000, 1, 5},
        {"warning", 3000, 2, 3},
        {"msg", 3000, 3, 3},
        {"Error", 3000, 3, 3},   // kind names are compared exactly
        {"msg", 999, 3, 0},      // whole seconds, truncated
    };
    CQuenlowApp app;
    for (const Case& c : cases) {
        app.ShowMessage("保存成功！", c.kind, c.milliseconds);
        int kind = 0, seconds = -1;
        CString text;
        ASSERT_TRUE(app.TakeMessage(kind, text, seconds)) << c.kind;
        EXPECT_EQ(kind, c.expectedKind) << c.kind;
        EXPECT_EQ(seconds, c.expectedSeconds) << c.kind;
        EXPECT_EQ(text, "保存成功！");
        EXPECT_FALSE(app.TakeMessage(kind, text, seconds)) << "taking empties the slot";
    }
}

// Notices raised together (two damaged start-up files, a failed history read)
// each get their turn: they wait in the order given.
TEST(MessageSlotTest, NoticesWaitInTheOrderGiven)
{
    CQuenlowApp app;
    app.SetMessage(kMessageError, "first", 5);
    app.SetMessage(kMessageWarning, "x", 4);       // one character is no notice
    app.SetMessage(kMessageInfo, "second", 3);
    app.SetMessage(kMessageError, "first", 9);     // already waiting: not twice
    app.SetMessage(kMessageInfo, "first", 2);      // the same text as another kind is another notice
    struct Taken {
        int kind;
        const char* text;
        int seconds;
    };
    const Taken expected[] = {{kMessageError, "first", 5}, {kMessageInfo, "second", 3}, {kMessageInfo, "first", 2}};
    for (const Taken& e : expected) {
        int kind = 0, seconds = 0;
        CString text;
        ASSERT_TRUE(app.TakeMessage(kind, text, seconds)) << e.text;
        EXPECT_EQ(text, e.text);
        EXPECT_EQ(kind, e.kind) << e.text;
        EXPECT_EQ(seconds, e.seconds) << e.text;
    }
    int kind = 0, seconds = 0;
    CString text;
    EXPECT_FALSE(app.TakeMessage(kind, text, seconds));

    // Once taken, the same notice may come again.
    app.SetMessage(kMessageError, "first", 5);
    EXPECT_TRUE(app.TakeMessage(kind, text, seconds));
}

// A flood of notices keeps the newest: the oldest ones would be stale before
// their turn came.
TEST(MessageSlotTest, AFloodKeepsTheNewestNotices)
{
    CQuenlowApp app;
    for (int i = 0; i < 40; ++i) {
        CString text;
        text.Format("notice %d", i);
        app.SetMessage(kMessageInfo, text, 1);
    }
    std::vector<CString> taken;
    int kind = 0, seconds = 0;
    CString text;
    while (app.TakeMessage(kind, text, seconds))
        taken.push_back(text);
    ASSERT_EQ(taken.size(), 16u);
    EXPECT_EQ(taken.front(), "notice 24");
    EXPECT_EQ(taken.back(), "notice 39");
}

// A worker writes 100,000 messages while this thread takes them: every
// message taken must be one that was written whole (kind, text and seconds
// belong together), and the last one written is the last one taken.
TEST(MessageSlotTest, MessagesFromAWorkerThreadArriveWhole)
{
    CQuenlowApp app;
    constexpr int kMessages = 100000;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < kMessages; ++i) {
            const int kind = 1 + i % 3;
            CString text;
            text.Format("message %d kind %d", i, kind);
            app.SetMessage(kind, text, i % 97);
        }
        done = true;
    });

    int taken = 0;
    int lastIndex = -1;
    const auto takeOne = [&] {
        int kind = 0, seconds = 0;
        CString text;
        if (!app.TakeMessage(kind, text, seconds))
            return false;
        int index = -1, textKind = -1;
        EXPECT_EQ(sscanf(text.GetString(), "message %d kind %d", &index, &textKind), 2) << text.GetString();
        EXPECT_EQ(textKind, kind);
        EXPECT_EQ(seconds, index % 97);
        EXPECT_GT(index, lastIndex) << "messages arrive in the order written";
        lastIndex = index;
        ++taken;
        return true;
    };
    while (!done)
        takeOne();
    worker.join();
    while (takeOne()) {
    }
    EXPECT_GT(taken, 0);
    EXPECT_EQ(lastIndex, kMessages - 1);
}

// Notices about one piece of work under way make the earlier ones of that
// work stale: a later one takes the waiting one's place in line, while
// independent notices keep their order and are never dropped for it.
TEST(MessageSlotTest, ANoticeOfATopicReplacesTheStaleOneInItsPlace)
{
    CQuenlowApp app;
    int listened = 0;
    app.SetNoticeListener([&] { ++listened; });
    app.SetMessage(kMessageInfo, "保存成功！", 3);
    app.SetMessage(kMessageInfo, "正在处理第1个视频/共3个视频。", 5, kNoticeSubtitleFetch);
    app.SetMessage(kMessageError, "删除失败！", 3);
    app.SetMessage(kMessageInfo, "正在处理第2个视频/共3个视频。", 5, kNoticeSubtitleFetch);
    app.SetMessage(kMessageInfo, "检测到软件有可更新项，正在更新......", 5, kNoticeUpdate);
    app.SetMessage(kMessageInfo, "字幕下载完成：3个视频中获取到2个字幕。", 5, kNoticeSubtitleFetch);
    {
        // Given inside a scope, a notice without a topic takes the scope's.
        const CNoticeTopicScope scope(kNoticeUpdate);
        app.SetMessage(kMessageError, "软件更新下载失败：无法连接服务器", 10);
    }
    EXPECT_EQ(listened, 5) << "each notice with a topic is announced";
    app.SetNoticeListener(nullptr);

    // The shown notice's topic is asked for first: its newest notice jumps the line.
    int kind = 0, seconds = 0;
    CString text;
    EXPECT_FALSE(app.TakeMessageAbout(kNoticeNetDownload, kind, text, seconds));
    EXPECT_FALSE(app.TakeMessageAbout(kNoticeIndependent, kind, text, seconds));
    ASSERT_TRUE(app.TakeMessageAbout(kNoticeUpdate, kind, text, seconds));
    EXPECT_EQ(text, "软件更新下载失败：无法连接服务器");
    EXPECT_EQ(kind, kMessageError);
    EXPECT_EQ(seconds, 10);

    struct Taken {
        const char* text;
        ENoticeTopic topic;
    };
    const Taken expected[] = {
        {"保存成功！", kNoticeIndependent},
        {"字幕下载完成：3个视频中获取到2个字幕。", kNoticeSubtitleFetch},   // in the first progress notice's place
        {"删除失败！", kNoticeIndependent},
    };
    for (const Taken& e : expected) {
        ENoticeTopic topic = kNoticeUpdate;
        ASSERT_TRUE(app.TakeMessage(kind, text, seconds, &topic)) << e.text;
        EXPECT_EQ(text, e.text);
        EXPECT_EQ(topic, e.topic) << e.text;
    }
    EXPECT_FALSE(app.TakeMessage(kind, text, seconds));

    // Outside any scope a notice is independent again.
    app.SetMessage(kMessageInfo, "保存成功！", 3);
    ENoticeTopic topic = kNoticeUpdate;
    ASSERT_TRUE(app.TakeMessage(kind, text, seconds, &topic));
    EXPECT_EQ(topic, kNoticeIndependent);
}

} // namespace
