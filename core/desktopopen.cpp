/*
 * Tries ShellOpen on the target; when it fails, shows an error naming the target and returns
 * false.
 */
#include "core/desktopopen.h"

#include "core/quenlow.h"
#include "platform/process.h"

bool OpenOnDesktop(const CString& target)
{
    if (ShellOpen(target))
        return true;
    TellOpenFailed(target);
    return false;
}

// The error stays 8000 ms, longer than the 5000 ms downloader errors.
void TellOpenFailed(const CString& target) { theApp.ShowMessage("无法打开：" + target, "error", 8000); }
