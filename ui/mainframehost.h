// What a subsystem's window may ask of the main frame: read the main player,
// play or pause, show the dictionary pane and look a word up in it, read and
// set the ribbon's stand-ins. The frame implements it and registers itself;
// windows call MainFrameHost(), which is null while no main frame exists
// (tests of a single window), so every caller checks.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/cstring.h"
#include "platform/wintypes.h"

class CVlcPlayer;
class wxDropTarget;
class wxEvtHandler;

class IMainFrameHost {
public:
    virtual ~IMainFrameHost() = default;

    // Where posted keyword commands go.
    virtual wxEvtHandler* CommandTarget() = 0;

    // ---- The main player ----
    // Null until the player pane holds its player.
    virtual CVlcPlayer* MainPlayer() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Pauses the main player for a look-up in the dictionary pane; a moment
    // later the player gets the subtitle file of the chosen mode and its
    // audio track again.
    virtual void PauseForLookUp() = 0;
    // Opens a media file with the lesson beside it in the main player.
    virtual void PlayMediaWithScript(const CString& mediaPath) = 0;
    // Writes the loaded lesson's three subtitle files anew (WriteAssFiles)
    // and then runs `then`, once their paths are in place. The frame writes
    // them away from the interface thread, so `then` runs later.
    virtual void WriteLessonSubtitleFiles(std::function<void()> then) = 0;
    // Removes the subtitle files written for earlier media where they are
    // written, after those still being written and before the next ones, so
    // the interface thread never waits for the disk to unlink them. False: a
    // host that cannot; the caller removes them itself.
    virtual bool RemoveLessonSubtitleFiles() { return false; }
    // Hides the player pane (its player keeps playing). A host without the
    // pane has nothing to hide.
    virtual void HidePlayerPane() {}
    // Opens files dropped on a window of the frame as a drop on the frame
    // itself (the video window's drop).
    virtual void OpenDroppedFiles(const std::vector<CString>& /*paths*/) {}
    // Shows the current sentence's number in the status bar, at the moment
    // the lesson view takes up a new sentence.
    virtual void ShowSentenceCounter() {}
    // Speech practice has asked the main player to play (a clip of the
    // lesson, the muted video): the status bar shows it playing from now on,
    // not only once its next look at the engine comes, which a short clip
    // may miss altogether. fromMs: the time it plays from (-1: where the
    // engine is), shown until the engine reports that far.
    virtual void ShowPracticePlaying(int64_t /*fromMs*/) {}
    // Speech practice plays its clips, its dubbing or its performance in the
    // main player: the player's own clicks and buttons must not pause it.
    virtual bool PracticeHoldsPlayer() const { return false; }

    // ---- The batch of online subtitle look-ups ----
    // Whether a batch runs (queued by the playlist pane, worked through one
    // video after another); stopping it ends it before its next video.
    virtual bool IsSubtitleBatchRunning() const { return false; }
    virtual void StopSubtitleBatch() {}

    // ---- The dictionary pane ----
    virtual bool IsDictionaryPaneVisible() = 0;
    // Shows the pane docked at half the screen's width.
    virtual void ShowDictionaryPane() = 0;
    virtual void LookUpWordInPane(const CString& word) = 0;
    // Opens an address in the pane's web page.
    virtual void NavigateDictionaryPane(const CString& address) = 0;
    // The same, and an address that differs from the page shown only after
    // its "#" is loaded from the site again, not only moved to within it.
    virtual void NavigateDictionaryPaneAnew(const CString& address) = 0;
    // Looks the clipboard's text up in the pane (a phrase is translated),
    // unless it is the text looked up last.
    virtual void LookUpClipboardText() = 0;

    // ---- The pop-up dictionary browser ----
    // Shows `address` in the pop-up, its top left corner at the screen point
    // (x, y), without taking the focus from the lesson.
    virtual void ShowDictionaryPopup(const CString& address, int x, int y, int width, int height) = 0;
    void ShowDictionaryPopup(const CString& address, int x, int y) { ShowDictionaryPopup(address, x, y, 500, 350); }
    virtual void HideDictionaryPopup() = 0;
    // Readies the hidden pop-up for word pick-up: in the online look-up mode
    // its web view is made now, so the first word shown does not wait on it.
    virtual void PrepareDictionaryPopup() = 0;
    // Whether the screen point lies inside the shown pop-up.
    virtual bool IsInDictionaryPopup(int x, int y) = 0;

    // ---- The ribbon's stand-ins, by command id ----
    virtual CString GetComboText(int commandId) = 0;
    virtual void SetComboText(int commandId, const CString& text) = 0;
    virtual bool ComboHasFocus(int commandId) = 0;
    // Whether the combo's list holds the text.
    virtual bool ComboListHas(int commandId, const CString& text) = 0;
    virtual COLORREF GetColorButtonColor(int commandId) = 0;

    // The playlist pane takes the lesson's colours again.
    virtual void ApplyPlaylistColors() = 0;
};

IMainFrameHost* MainFrameHost();
// The main frame's player; null while there is no frame or no player yet.
CVlcPlayer* MainFramePlayer();

// A drop target for a control that shows a lesson: files dropped on it open
// as a drop on the main window does (a text control would take a drop as
// text and refuse a file list). The control owns it once given it.
wxDropTarget* NewMainFrameDropTarget();
// The frame registers itself when created and clears it when destroyed.
void SetMainFrameHost(IMainFrameHost* host);
