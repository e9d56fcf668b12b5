// A small file system that refuses the program's writes, filled up or
// mounted read-only, for the tests of what the learner is told then.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

enum class Disk { Full, ReadOnly };

// "Full" or "ReadOnly", also as the test's name.
const char* DiskName(Disk disk);
void PrintTo(Disk disk, std::ostream* out);

// Whether the test program has a mount namespace of its own, in which the
// mounts below are made (only root has one).
bool HasPrivateMounts();

// A test's mounts, taken away when it goes (after its TearDown), the last
// made first.
class TestMounts {
public:
    TestMounts() = default;
    TestMounts(const TestMounts&) = delete;
    TestMounts& operator=(const TestMounts&) = delete;
    ~TestMounts();
    // Mounts a tmpfs of `size` (as "512k") at `folder`, made where missing.
    bool MountSmallDisk(const std::string& folder, const char* size);
    // Shows the folder `inside` also at `seen`; both made where missing.
    bool Bind(const std::string& inside, const std::string& seen);

private:
    std::vector<std::string> m_mounts;
};

// Makes the file system mounted at `folder` refuse writes: fills it up, or
// mounts it again read-only.
bool RefuseWrites(Disk disk, const std::string& folder);

} // namespace testsupport
