// A small file system that refuses the program's writes, filled up or
// mounted read-only, for the tests of what the learner is told then.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/treebase.h>

#include "core/quenlowdoc.h"
#include "tests/testsupport.h"

class CLocalViewTree;
class CMainFrame;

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

// A test of the window on a disk that refuses writes; its parameters come
// with testing::WithParamInterface. Skipped without a mount namespace of its
// own; the window and the learner's store are closed before the mounts go.
class RefusedDiskTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CLocalViewTree& Tree();
    // The play-list tree's item showing `text`.
    wxTreeItemId Shown(const char* text);

    TempProgramFolder program;
    CQuenlowDoc document;
    CMainFrame* frame = nullptr;
    TestMounts m_mounts;   // taken away before the folder
};

} // namespace testsupport
