// The show-message slot: the notices waiting to be shown, oldest first. The
// program's writers run on the user-interface thread (the update check's
// outcome comes back there before its notice is written) and the main frame's
// timers take them there, one at a time; a notice still moves under one lock,
// so one written from another thread arrives whole.
#include <algorithm>

#include "core/quenlow.h"

namespace {

// A notice shows for a few seconds at least: beyond this many waiting, the
// oldest would be stale before its turn and gives way to the newest.
constexpr size_t kMaxWaitingNotices = 16;

thread_local ENoticeTopic t_scopeTopic = kNoticeIndependent;

} // namespace

CNoticeTopicScope::CNoticeTopicScope(ENoticeTopic topic) : m_previous(t_scopeTopic) { t_scopeTopic = topic; }

CNoticeTopicScope::~CNoticeTopicScope() { t_scopeTopic = m_previous; }

ENoticeTopic CNoticeTopicScope::Current() { return t_scopeTopic; }

void CQuenlowApp::ShowMessage(const CString& text, const CString& kind, int milliseconds, ENoticeTopic topic)
{
    int kindNumber = kMessageInfo;
    if (kind == "error")
        kindNumber = kMessageError;
    else if (kind == "warning")
        kindNumber = kMessageWarning;
    SetMessage(kindNumber, text, milliseconds / 1000, topic);
}

void CQuenlowApp::TellDiskCause(const CString& filePath, const CString& cause, const CString& text, int seconds)
{
    if (IsDiskCause(cause) && !m_diskCausesTold.FirstTime(filePath, cause))
        return;
    SetMessage(kMessageError, text, seconds);
}

void CQuenlowApp::NoteDiskCauseTold(const CString& filePath, const CString& cause)
{
    m_diskCausesTold.FirstTime(filePath, cause);
}

bool CQuenlowApp::DiskCauseTold(const CString& filePath, const CString& cause) const
{
    return m_diskCausesTold.WasTold(filePath, cause);
}

void CQuenlowApp::SetMessage(int kind, const CString& text, int seconds, ENoticeTopic topic)
{
    if (text.GetLength() <= 1)
        return;
    if (topic == kNoticeIndependent)
        topic = CNoticeTopicScope::Current();
    std::function<void()> listener;
    {
        const std::lock_guard<std::mutex> lock(m_messageLock);
        const SNotice notice {kind, text, seconds, topic};
        const auto sameTopic = [topic](const SNotice& waiting) { return waiting.topic == topic; };
        const auto stale = topic == kNoticeIndependent
                               ? m_waitingNotices.end()
                               : std::find_if(m_waitingNotices.begin(), m_waitingNotices.end(), sameTopic);
        if (stale != m_waitingNotices.end()) {
            // The newer notice takes the stale one's place in line.
            *stale = notice;
            m_waitingNotices.erase(std::remove_if(std::next(stale), m_waitingNotices.end(), sameTopic),
                                   m_waitingNotices.end());
        } else {
            const bool waiting = std::any_of(m_waitingNotices.begin(), m_waitingNotices.end(), [&](const SNotice& w) {
                return w.kind == kind && w.text == text;
            });
            if (waiting)
                return;
            if (m_waitingNotices.size() >= kMaxWaitingNotices)
                m_waitingNotices.pop_front();
            m_waitingNotices.push_back(notice);
        }
        if (topic != kNoticeIndependent)
            listener = m_noticeListener;
    }
    if (listener)
        listener();
}

bool CQuenlowApp::TakeMessage(int& kind, CString& text, int& seconds, ENoticeTopic* topic)
{
    const std::lock_guard<std::mutex> lock(m_messageLock);
    if (m_waitingNotices.empty())
        return false;
    const SNotice& oldest = m_waitingNotices.front();
    kind = oldest.kind;
    text = oldest.text;
    seconds = oldest.seconds;
    if (topic)
        *topic = oldest.topic;
    m_waitingNotices.pop_front();
    return true;
}

bool CQuenlowApp::TakeMessageAbout(ENoticeTopic topic, int& kind, CString& text, int& seconds)
{
    if (topic == kNoticeIndependent)
        return false;
    const std::lock_guard<std::mutex> lock(m_messageLock);
    const auto found = std::find_if(m_waitingNotices.begin(), m_waitingNotices.end(),
                                    [topic](const SNotice& waiting) { return waiting.topic == topic; });
    if (found == m_waitingNotices.end())
        return false;
    kind = found->kind;
    text = found->text;
    seconds = found->seconds;
    m_waitingNotices.erase(found);
    return true;
}

void CQuenlowApp::SetNoticeListener(std::function<void()> listener)
{
    const std::lock_guard<std::mutex> lock(m_messageLock);
    m_noticeListener = std::move(listener);
}
