// The playlist pane's exports: lesson scripts of talks or of local media as
// numbered dialogue texts and LRC files in the export folder.
#include "catalogue/playlistpane.h"

#include "catalogue/core/lessonexport.h"
#include "catalogue/core/scriptsexport.h"
#include "catalogue/core/talkfiles.h"
#include "catalogue/localviewtree.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "platform/process.h"
#include "ui/wxtext.h"
#include "core/productsettings.h"
#include "core/desktopopen.h"
#include "core/quenlow.h"

namespace {

constexpr int kErrorMs = 5000;

CString ExportFolder(bool lrc)
{
    CString folder = lrc ? theApp.m_strLrcExportDir : theApp.m_strTextExportDir;
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

bool CPlayListPane::EnsureExportFolder(const CString& folder)
{
    if (FolderExists(folder) || CreateFolder(folder))
        return true;
    theApp.ShowMessage("创建目录[" + folder + "]失败！\n" + "请手动创建目录。", "error", kErrorMs);
    return false;
}

bool CPlayListPane::ExportScript(const CString& script, const CString& output, bool lrc)
{
    const CString web = GetProductSetting("HomePage");
    const EExportResult result = lrc ? WriteLrcFile(script, output, web) : WriteDialogueText(script, output, web);
    switch (result) {
    case EExportResult::Written:
        return true;
    case EExportResult::CannotOpenScript:
        theApp.ShowMessage("打开数据文件失败!", "error", kErrorMs);
        return false;
    case EExportResult::CannotWriteOutput:
        theApp.ShowMessage("无法写入文件：" + output, "error", kErrorMs);
        return false;
    case EExportResult::NoSentences:
        return false;
    }
    return false;
}

void CPlayListPane::OnExportTalks(bool lrc)
{
    const CString folder = ExportFolder(lrc);
    if (!EnsureExportFolder(folder))
        return;
    for (const CString& name : SelectedTalkFileNames()) {
        const CString script = TalkScriptPath(theApp.m_strPlaylistDir + name);
        if (!IsRegularFile(script)) {
            theApp.ShowMessage("字幕文件不存在！", "error", kErrorMs);
            continue;
        }
        ExportScript(script, folder + "/" + WithExtension(name, lrc ? ".lrc" : ".txt"), lrc);
    }
    // Opened once the files are there, so the browser lists them.
    OpenOnDesktop(folder);
}

void CPlayListPane::OnExportLocal(bool lrc)
{
    // A folder may hold thousands of lessons: they are found and written on
    // the pane's worker, and the outcome told when all are written.
    const SSelectedMedia selection = SelectedMedia();
    const CString folder = ExportFolder(lrc);
    const CString web = GetProductSetting("HomePage");
    const CString store = theApp.m_strUserDataDbPath;
    const CString table = theApp.m_strPlayHistoryTable;
    PostWork([this, selection, folder, lrc, web, store, table](const std::atomic<bool>& stopping)
                 -> CFrameWorker::Completion {
        const std::vector<CString> media =
            ResolveSelectedMedia(selection, EFolderReach::AllLevels, store, table, stopping);
        const SScriptsExport outcome = ExportScriptsBeside(media, folder, lrc, web, stopping);
        // The opener is watched until it exits, up to a second: here, not
        // on the interface thread.
        const bool opened = outcome.scripts > 0 && outcome.folderMade && !outcome.stopped && ShellOpen(folder);
        return [this, outcome, folder, lrc, opened] { TellLocalExport(outcome, folder, lrc, opened); };
    });
}

void CPlayListPane::TellLocalExport(const SScriptsExport& outcome, const CString& folder, bool lrc, bool opened)
{
    if (outcome.scripts == 0) {
        theApp.SetMessage(kMessageError,
                          lrc ? "没有发现任何Script字幕文件，不能导出Lrc文件！" : "没有发现任何Script字幕文件，不能导出对白文本！",
                          5);
        return;
    }
    if (!outcome.folderMade) {
        theApp.ShowMessage("创建目录[" + folder + "]失败！\n" + "请手动创建目录。", "error", kErrorMs);
        return;
    }
    if (outcome.failed > 0) {
        CString text = outcome.firstFailure;
        if (outcome.failed > 1) {
            CString more;
            more.Format("（另有%d个文件导出失败）", outcome.failed - 1);
            text += more;
        }
        theApp.ShowMessage(text, "error", kErrorMs);
    }
    // Opened once the files are there, so the browser lists them.
    if (!opened)
        TellOpenFailed(folder);
}
