#include "tests/refuseddisk.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "catalogue/localviewtree.h"
#include "catalogue/playlistpane.h"
#include "core/quenlow.h"
#include "frame/mainfrm.h"
#include "tests/framesupport.h"
#include "ui/messagebox.h"

namespace testsupport {

namespace {

// The test program enters a mount namespace of its own before the toolkit
// starts its threads (only a process with one thread may): its mounts are
// seen by no other process. Only root may do it without a user namespace,
// which would change the user the X server knows.
const bool g_privateMounts = [] {
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}();

} // namespace

const char* DiskName(Disk disk) { return disk == Disk::Full ? "Full" : "ReadOnly"; }

void PrintTo(Disk disk, std::ostream* out) { *out << DiskName(disk); }

bool HasPrivateMounts() { return g_privateMounts; }

TestMounts::~TestMounts()
{
    for (auto mount = m_mounts.rbegin(); mount != m_mounts.rend(); ++mount)
        ::umount2(mount->c_str(), MNT_DETACH);
}

bool TestMounts::MountSmallDisk(const std::string& folder, const char* size)
{
    std::filesystem::create_directories(folder);
    const std::string options = std::string("size=") + size + ",mode=0755";
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0)
        return false;
    m_mounts.push_back(folder);
    return true;
}

bool TestMounts::Bind(const std::string& inside, const std::string& seen)
{
    std::filesystem::create_directories(inside);
    std::filesystem::create_directories(seen);
    if (::mount(inside.c_str(), seen.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return false;
    m_mounts.push_back(seen);
    return true;
}

bool RefuseWrites(Disk disk, const std::string& folder)
{
    if (disk == Disk::ReadOnly)
        return ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    FillFileSystem(folder + "/filler");
    return true;
}

void RefusedDiskTest::SetUp()
{
    if (!HasPrivateMounts())
        GTEST_SKIP() << "no mount namespace of its own (needs root)";
}

void RefusedDiskTest::TearDown()
{
    SetMessageBoxHandler({});
    if (frame) {
        frame->Close(true);
        DestroyApplicationWindows();
    }
    theApp.m_userDb.Close();
}

CLocalViewTree& RefusedDiskTest::Tree() { return *frame->m_wndPlayListPane->m_wndTree; }

wxTreeItemId RefusedDiskTest::Shown(const char* text) { return Tree().FindItemByText(Tree().GetRootItem(), text); }

} // namespace testsupport
