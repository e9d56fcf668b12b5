#include "ui/onlinepage.h"

#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/timer.h>

#include "platform/file.h"

namespace {

std::atomic<bool> g_libraryLoaded {false};
bool g_endingAllowed = false;

// Views being made now (on the interface thread), and what waits for the
// last of them to be made.
int g_creatingPages = 0;
std::vector<std::function<void()>> g_afterCreation;

// Between two steps of the engine's start, time for the events meanwhile.
constexpr int kSliceGapMs = 10;

// The thread that loads the library, joined before the program ends; and
// what waits for it, run on the interface thread.
struct SBackgroundLoad {
    std::mutex lock;
    std::condition_variable ended;
    bool loading = false;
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

bool AnythingWaiting()
{
    SBackgroundLoad& load = BackgroundLoad();
    const std::lock_guard<std::mutex> guard(load.lock);
    return !load.waiting.empty();
}

// The engine's shared parts start in one turn; the views waiting are made in
// a later one, so the window is not held the time of both. With nothing
// waiting any more (the window closed meanwhile) the engine is not started:
// a view made later starts it itself.
void StartEngineThenRunWaiting()
{
    if (!AnythingWaiting())
        return;
    if (const OnlinePagesStep start = LoadEntries().start)
        start();
    RunInLaterTurn(RunWaiting);
}

} // namespace

std::unique_ptr<COnlinePage> CreateOnlinePage(wxWindow* parent, const SOnlinePageOptions& options)
{
    const CreateOnlinePageFunction entry = LoadEntries().create;
    if (entry == nullptr)
        return nullptr;
    ++g_creatingPages;
    std::unique_ptr<COnlinePage> page(entry(parent, &options));
    if (--g_creatingPages == 0)
        for (std::function<void()>& then : std::exchange(g_afterCreation, {}))
            wxTheApp->CallAfter(std::move(then));
    return page;
}

bool DeferWhileOnlinePageCreated(std::function<void()> then)
{
    if (g_creatingPages == 0)
        return false;
    g_afterCreation.push_back(std::move(then));
    return true;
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
        return;   // under way (or done, its steps queued): the callback waits with the others
    load.loading = true;
    load.thread = std::thread([&load] {
        if (const OnlinePagesStep preload = LoadEntries().preload)
            preload();
        if (wxTheApp)
            wxTheApp->CallAfter([] { RunInLaterTurn(StartEngineThenRunWaiting); });
        const std::lock_guard<std::mutex> ending(load.lock);
        load.loading = false;
        load.ended.notify_all();
    });
}

void DropWaitingOnlinePages()
{
    SBackgroundLoad& load = BackgroundLoad();
    std::vector<std::function<void()>> dropped;
    {
        const std::lock_guard<std::mutex> guard(load.lock);
        dropped.swap(load.waiting);
    }
    // Destroyed outside the lock: a callback's captures may own anything.
}

bool WaitForOnlinePagesLoad(std::chrono::milliseconds limit)
{
    SBackgroundLoad& load = BackgroundLoad();
    std::unique_lock<std::mutex> guard(load.lock);
    if (!load.ended.wait_for(guard, limit, [&load] { return !load.loading; }))
        return false;
    guard.unlock();
    if (load.thread.joinable())
        load.thread.join();
    return true;
}

namespace {

[[noreturn]] void EndProcessNow(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

int EndOfProgram(int code, std::chrono::milliseconds limit)
{
    if (WaitForOnlinePagesLoad(limit))
        return code;
    // The loader is still inside dlopen: the libraries' exit handlers, run
    // beside it, would corrupt the heap or leave the join waiting for ever.
    // Everything the learner did was saved before the window closed, so the
    // process ends without running them.
    EndProcessNow(code);
}

void AllowEndingWhileOnlinePagesLoad() { g_endingAllowed = true; }

void EndIfOnlinePagesStillLoad(std::chrono::milliseconds limit)
{
    if (g_endingAllowed && !WaitForOnlinePagesLoad(limit))
        EndProcessNow(0);
}
