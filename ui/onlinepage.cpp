#include "ui/onlinepage.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/app.h>

#include "platform/file.h"

namespace {

std::atomic<bool> g_libraryLoaded {false};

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

// Beside the program, or wherever the loader finds it (a test program that
// links it has it loaded already). Loaded once and kept for the run.
CreateOnlinePageFunction LoadEntry()
{
    static CreateOnlinePageFunction entry = [] {
        const std::string besideProgram = ToFsPath(GetProgramFolder()) + kOnlinePageLibrary;
        void* library = dlopen(besideProgram.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            library = dlopen(kOnlinePageLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            std::fprintf(stderr, "quenlow: online pages cannot be shown: %s\n", dlerror());
            return CreateOnlinePageFunction(nullptr);
        }
        return reinterpret_cast<CreateOnlinePageFunction>(dlsym(library, kOnlinePageEntry));
    }();
    g_libraryLoaded = true;
    return entry;
}

} // namespace

std::unique_ptr<COnlinePage> CreateOnlinePage(wxWindow* parent, const SOnlinePageOptions& options)
{
    const CreateOnlinePageFunction entry = LoadEntry();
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
        LoadEntry();
        if (wxTheApp)
            wxTheApp->CallAfter([] { RunWaiting(); });
    });
}
