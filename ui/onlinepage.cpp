#include "ui/onlinepage.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

#include "platform/file.h"

namespace {

std::atomic<bool> g_libraryLoaded {false};

// Between two steps of the engine's start, time for the events meanwhile.
constexpr int kSliceGapMs = 10;

// The thread that loads the library, joined at the end of the run; and what
// waits for it, run on the interface thread.
struct SBackgroundLoad {
    std::mutex lock;
    std::thread thread;
    std::vector<std::function<void()>> waiting;
    ~SBackgroundLoad()
    {
        if (thread.joinable())
            thread.join();
    }
};

SBackgroundLoad& BackgroundLoad()
{
    static SBackgroundLoad load;
    return load;
}

void RunWaiting()
{
    std::vector<std::function<void()>> waiting;
    {
        SBackgroundLoad& load = BackgroundLoad();
        const std::lock_guard<std::mutex> guard(load.lock);
        waiting.swap(load.waiting);
    }
    for (const std::function<void()>& then : waiting)
        then();
}

struct SLibraryEntries {
    CreateOnlinePageFunction create = nullptr;
    OnlinePagesStep preload = nullptr;
    OnlinePagesStep start = nullptr;
};

// Beside the program, or wherever the loader finds it (a test program that
// links it has it loaded already). Loaded once and kept for the run.
const SLibraryEntries& LoadEntries()
{
    static const SLibraryEntries entries = [] {
        SLibraryEntries found;
        const std::string besideProgram = ToFsPath(GetProgramFolder()) + kOnlinePageLibrary;
        void* library = dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            library = dlopen(kOnlinePageLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "quenlow: online pages cannot be shown: %s\n", dlerror());
            return found;
        }
        found.create = reinterpret_cast<CreateOnlinePageFunction>(dlsym(library, kOnlinePageEntry));
        found.preload = reinterpret_cast<OnlinePagesStep>(dlsym(library, kOnlinePagesPreloadEntry));
        found.start = reinterpret_cast<OnlinePagesStep>(dlsym(library, kOnlinePagesStartEntry));
        return found;
    }();
    g_libraryLoaded = true;
    return entries;
}

// Runs `then` in a later turn of the event loop, after the window's input
// and drawing meanwhile (a call posted with CallAfter could run in the same
// turn as the code that posted it).
void RunInLaterTurn(std::function<void()> then)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, then = std::move(then)](wxTimerEvent&) {
        timer->Stop();
        then();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(kSliceGapMs);
}

// The engine's shared parts start in one turn; the views waiting are made in
// a later one, so the window is not held the time of both.
void StartEngineThenRunWaiting()
{
    if (const OnlinePagesStep start = LoadEntries().start)
        start();
    RunInLaterTurn(RunWaiting);
}

} // namespace

std::unique_ptr<COnlinePage> CreateOnlinePage(wxWindow* parent, const SOnlinePageOptions& options)
{
    const CreateOnlinePageFunction entry = LoadEntries().create;
    return std::unique_ptr<COnlinePage>(entry ? entry(parent, &options) : nullptr);
}

void LoadOnlinePagesThen(std::function<void()> then)
{
    if (g_libraryLoaded || wxTheApp == nullptr) {
        then();
        return;
    }
    SBackgroundLoad& load = BackgroundLoad();
    const std::lock_guard<std::mutex> guard(load.lock);
    load.waiting.push_back(std::move(then));
    if (load.thread.joinable())
        return;   // under way: the callback waits with the others
    load.thread = std::thread([] {
        if (const OnlinePagesStep preload = LoadEntries().preload)
            preload();
        if (wxTheApp)
            wxTheApp->CallAfter([] { RunInLaterTurn(StartEngineThenRunWaiting); });
    });
}
