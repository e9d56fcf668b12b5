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

} // namespace

void CQuenlowApp::ShowMessage(const CString& text, const CString& kind, int milliseconds)
{
    int kindNumber = kMessageInfo;
    if (kind == "error")
        kindNumber = kMessageError;
    else if (kind == "warning")
        kindNumber = kMessageWarning;
    SetMessage(kindNumber, text, milliseconds / 1000);
}

void CQuenlowApp::SetMessage(int kind, const CString& text, int seconds)
{
    if (text.GetLength() <= 1)
        return;
    const std::lock_guard<std::mutex> lock(m_messageLock);
    const bool waiting = std::any_of(m_waitingNotices.begin(), m_waitingNotices.end(),
                                     [&](const SNotice& notice) { return notice.kind == kind && notice.text == text; });
    if (waiting)
        return;
    if (m_waitingNotices.size() >= kMaxWaitingNotices)
        m_waitingNotices.pop_front();
    m_waitingNotices.push_back(SNotice{kind, text, seconds});
}

bool CQuenlowApp::TakeMessage(int& kind, CString& text, int& seconds)
{
    const std::lock_guard<std::mutex> lock(m_messageLock);
    if (m_waitingNotices.empty())
        return false;
    const SNotice& oldest = m_waitingNotices.front();
    kind = oldest.kind;
    text = oldest.text;
    seconds = oldest.seconds;
    m_waitingNotices.pop_front();
    return true;
}
