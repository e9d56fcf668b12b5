// A busy loop on every core for as long as it lives: the machine another
// program keeps busy, for tests whose timing must hold beside such a load.
#pragma once

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class BusyCores {
public:
    BusyCores()
    {
        // Every core this program may run on (taskset narrows them).
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0
                              ? CPU_COUNT(&allowed)
                              : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        for (int i = 0; i < cores; ++i) {
            m_loops.emplace_back([this] {
                while (!m_stop.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~BusyCores()
    {
        m_stop = true;
        for (std::thread& loop : m_loops)
            loop.join();
    }
    BusyCores(const BusyCores&) = delete;
    BusyCores& operator=(const BusyCores&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_loops;
};

} // namespace testsupport
