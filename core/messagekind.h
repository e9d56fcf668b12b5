// The kinds of a notice in the show-message slot; they pick the caption
// bar's icon and colours. The numbers are the values the slot holds.
#pragma once

enum EMessageKind : int { kMessageError = 1, kMessageWarning = 2, kMessageInfo = 3 };

// What a notice is about. Notices about one piece of work under way (the
// "please wait" notice, the progress notices and the outcome of an update
// check, a download-and-play or a batch of subtitle look-ups) share a topic:
// each makes the one before it stale, so it replaces it at once, shown or
// waiting. Independent notices keep their order and their time.
enum ENoticeTopic : int {
    kNoticeIndependent = 0,
    kNoticeUpdate,          // the update check and the update download
    kNoticeNetDownload,     // a download-and-play
    kNoticeSubtitleFetch,   // a batch of subtitle look-ups
    kNoticeDubbing,         // the dubbing's recording running on, and its end
};

// Notices given on this thread while a scope lives, without a topic of their
// own, are about its topic: the frame wraps its calls into code that reports
// on one piece of work (the download watch) without naming the topic there.
class CNoticeTopicScope {
public:
    explicit CNoticeTopicScope(ENoticeTopic topic);
    ~CNoticeTopicScope();
    CNoticeTopicScope(const CNoticeTopicScope&) = delete;
    CNoticeTopicScope& operator=(const CNoticeTopicScope&) = delete;
    static ENoticeTopic Current();

private:
    ENoticeTopic m_previous;
};
