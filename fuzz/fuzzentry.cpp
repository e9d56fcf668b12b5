// libFuzzer's entry point for every target: the program runs the target its
// own file name names (scripts/fuzz links build-fuzz/targets/<target> to it),
// so the child processes libFuzzer starts for a merge run the same target.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/targets.h"

namespace {

const SFuzzTarget* g_target = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const std::string name = *argc > 0 ? std::filesystem::path((*argv)[0]).filename().string() : "";
    g_target = FindFuzzTarget(name);
    if (g_target == nullptr) {
        std::fprintf(stderr, "quenlow_fuzz: no target named %s; run it through a link named after one:", name.c_str());
        for (const SFuzzTarget& target : FuzzTargets())
            std::fprintf(stderr, " %s", target.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    FuzzWorkFolder();   // made before the first input, removed at a clean exit
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    g_target->run(data, size);
    return 0;
}

// A freed block waits in a quarantine of 16 MiB before its memory is reused,
// far more than one input allocates, so a use after free is still caught;
// the default 256 MiB has every run fault in fresh pages, which halves the
// runs a minute gives.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

// Reports of undefined behaviour carry the stack that led there.
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
