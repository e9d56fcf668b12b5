/*
 * Exports scripts in two passes: it first collects the media files whose ScriptPathBeside file
 * exists, and only when there is one makes the folder and writes each output. Stopping is checked
 * before every file in both passes.
 */
#include "catalogue/core/scriptsexport.h"

#include "catalogue/core/lessonexport.h"
#include "catalogue/core/talkfiles.h"
#include "platform/file.h"
#include "platform/pathname.h"

SScriptsExport ExportScriptsBeside(const std::vector<CString>& media, const CString& folder, bool lrc,
                                   const CString& webAddress, const std::atomic<bool>& stopping)
{
    SScriptsExport outcome;
    std::vector<CString> scripts;
    for (const CString& path : media) {
        if (stopping) {
            outcome.stopped = true;
            return outcome;
        }
        const CString script = ScriptPathBeside(path);
        if (IsRegularFile(script))
            scripts.push_back(script);
    }
    // The count covers every script found, even when stopping later cuts the writing short; with
    // none, no folder is made.
    outcome.scripts = static_cast<int>(scripts.size());
    if (scripts.empty())
        return outcome;
    if (!IsFolder(folder) && !CreateFolders(folder)) {
        outcome.folderMade = false;
        return outcome;
    }
    for (const CString& script : scripts) {
        if (stopping) {
            outcome.stopped = true;
            break;
        }
        const CString output = folder + "/" + WithExtension(FileNameOf(script), lrc ? ".lrc" : ".txt");
        const EExportResult result = lrc ? WriteLrcFile(script, output, webAddress)
                                         : WriteDialogueText(script, output, webAddress);
        CString failure;
        if (result == EExportResult::Written)
            ++outcome.written;
        else if (result == EExportResult::CannotOpenScript)
            failure = "打开数据文件失败!";
        else if (result == EExportResult::CannotWriteOutput)
            failure = "无法写入文件：" + output;
        if (failure.IsEmpty())
            continue;
        // Only the first failure's text is kept; results other than the three named, such as a
        // script without sentences, leave failure empty and count nowhere.
        if (outcome.failed++ == 0)
            outcome.firstFailure = failure;
    }
    return outcome;
}
