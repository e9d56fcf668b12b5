// Online pages: the web engine's view. Linked into the program, the engine
// (WebKitGTK) would cost some 100 ms at every start before the first line of
// the program runs, though most sessions never show an online page; it lives
// in a library of its own beside the program (libquenlow_webview.so), loaded
// when the first online page is opened.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <wx/string.h>

class wxWindow;

class COnlinePage {
public:
    virtual ~COnlinePage() = default;
    // The view's window, a child of the parent it was created in.
    virtual wxWindow* GetWindow() = 0;
    virtual void LoadUrl(const wxString& address) = 0;
    virtual wxString GetCurrentUrl() const = 0;
    virtual bool IsBusy() const = 0;
    // Runs a script in the page shown, without waiting for its result. The
    // view must outlive the result: the toolkit hands it to the view by a
    // plain pointer.
    virtual void RunScript(const wxString& javascript) = 0;
    virtual wxString GetCurrentTitle() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    virtual void Stop() = 0;
    virtual void Reload() = 0;
    // Copies the page's selection to the clipboard.
    virtual void Copy() = 0;
    // Finds text in the page shown (any case, forward, on from the start
    // after the last match): each call with the same text selects the next
    // match, and all of them are highlighted. The number of matches for a
    // new text, the place of the match for a repeated one, -1 for none.
    // Empty text ends the search.
    virtual long Find(const wxString& text) = 0;
    // Runs `script` once in the page shown and in every page loaded after
    // it, with a function post(text) in its scope that hands text to
    // onMessage. False when the engine offers no script messages or the
    // channel's name is taken in this view.
    virtual bool AddScriptListener(const wxString& channel, const wxString& script,
                                   std::function<void(const wxString& message)> onMessage) = 0;
};

// Why a page could not be loaded.
enum class EOnlineLoadError {
    Connection,       // no network, an unknown host, a refused or broken connection
    Certificate,      // the site's certificate is not valid
    Authentication,   // the site asks for a log-in
    Security,         // the engine's security settings refused it
    NotFound,         // no such page or resource
    Request,          // the request itself was wrong (an address the engine cannot use)
    Other,
};

struct SOnlinePageOptions {
    // Links and scripts that would open a new window open in this view.
    bool newWindowsInPlace = false;
    // Called with the word a double click selects in a page.
    std::function<void(const wxString& word)> onWordPicked;
    // Called before every navigation of the view; true cancels it.
    std::function<bool(const wxString& address)> onNavigating;
    // Called when the page's title changes, and when a page has loaded.
    std::function<void(const wxString& title)> onTitleChanged;
    std::function<void()> onLoaded;
    // Called when a page fails to load, with its address and the reason (a
    // load the view stopped itself, for another address, is no failure);
    // the engine's own error page is shown unless this shows another page.
    std::function<void(const wxString& address, EOnlineLoadError error)> onLoadFailed;
};

// Loads the library on a thread of its own, once, and then calls `then` on
// the interface thread (at once when the library is loaded already): loading
// the engine takes a second or more, which the window would otherwise wait.
// The engine's start is split the same way: the libraries it draws with
// load on that thread, and its shared context starts in a turn of the event
// loop of its own, so the first view's creation holds the window less.
void LoadOnlinePagesThen(std::function<void()> then);

// Forgets the callbacks waiting for the load: called when the window that
// asked for them closes, so none runs on a window going away.
void DropWaitingOnlinePages();

// Waits up to `limit` for the load's thread to end; true when it has ended
// (or never started) and is joined.
bool WaitForOnlinePagesLoad(std::chrono::milliseconds limit);

// The last step of a program that may have loaded online pages, taken while
// its application object still exists and once everything is saved: waits
// up to `limit` for the load's thread and returns `code`, or, with the load
// still under way, ends the process at once with `code` (its exit handlers
// would run beside the loader).
int EndOfProgram(int code, std::chrono::milliseconds limit);

// Lets EndIfOnlinePagesStillLoad end the process: the program allows it; a
// test program, which goes on after a window closes, does not.
void AllowEndingWhileOnlinePagesLoad();

// Taken by a closing window once everything is saved, before its teardown.
// The teardown waits for the dynamic loader (the media engine unloads its
// plug-ins, the toolkit starts a thread), which the loading thread holds
// while the engine's graphics libraries load: seconds on a busy machine.
// When allowed and the load is still under way after `limit`, the process
// ends at once with status 0.
void EndIfOnlinePagesStillLoad(std::chrono::milliseconds limit);

// A view of online pages in `parent`; null when the library or a web engine
// is missing.
std::unique_ptr<COnlinePage> CreateOnlinePage(wxWindow* parent, const SOnlinePageOptions& options);

// The engine's first view starts its web process and waits for it in an
// event loop of its own, which handles the window's input meanwhile: a close
// handled there would delete the view's parent under its creation. While a
// view is being made this keeps `then` for a later turn once it is made
// and returns true; otherwise it returns false.
bool DeferWhileOnlinePageCreated(std::function<void()> then);

// The library's one entry point, by the name kOnlinePageEntry.
using CreateOnlinePageFunction = COnlinePage* (*)(wxWindow* parent, const SOnlinePageOptions* options);
constexpr const char* kOnlinePageLibrary = "libquenlow_webview.so";
constexpr const char* kOnlinePageEntry = "QuenlowCreateOnlinePage";
// Its other entry points: what can load on any thread, and the start of the
// engine's shared parts on the interface thread.
using OnlinePagesStep = void (*)();
constexpr const char* kOnlinePagesPreloadEntry = "QuenlowPreloadOnlinePages";
constexpr const char* kOnlinePagesStartEntry = "QuenlowStartOnlinePages";
