// A library whose loading holds the dynamic loader, as the web engine's
// graphics libraries do for seconds on a busy machine: its constructor runs
// inside dlopen, under the loader's lock. It writes "held" to the file that
// QUENLOW_TEST_LOADER_HOLD_FILE names as it starts, waits 30 s, and writes
// "released" when it lets go.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

void Note(const char* path, const char* what)
{
    std::ofstream(path, std::ios::app) << what << "\n";
}

__attribute__((constructor)) void HoldTheLoader()
{
    const char* path = std::getenv("QUENLOW_TEST_LOADER_HOLD_FILE");
    if (path == nullptr)
        return;
    Note(path, "held");
    std::this_thread::sleep_for(std::chrono::seconds(30));
    Note(path, "released");
}

} // namespace
