// The playlist pane's folder commands: adding and removing playlist folders,
// reloading the local media view, showing an item's file in the file
// browser, queueing videos for online subtitles and deleting history entries.
#include "catalogue/playlistpane.h"

#include <memory>
#include <vector>

#include "catalogue/core/playhistory.h"
#include "catalogue/core/talkfiles.h"
#include "catalogue/localviewtree.h"
#include "platform/file.h"
#include "platform/pathname.h"
#include "platform/process.h"
#include "ui/browsefolder.h"
#include "ui/messagebox.h"
#include "ui/wxtext.h"
#include "core/desktopopen.h"
#include "core/quenlow.h"

namespace {

constexpr int kError = 1;
constexpr int kOther = 3;

// The name an item stands for (its file's bytes, even where its text could
// not show them), trimmed.
CString ItemText(const CLocalViewTree& tree, wxTreeItemId item)
{
    CString text = tree.ItemName(item);
    return text.Trim();
}

bool IsSystemFolderName(const CString& name)
{
    CString cacheDir = theApp.m_strCacheDir;
    if (cacheDir.Right(1) == "/")
        cacheDir = cacheDir.Left(cacheDir.GetLength() - 1);
    CString cacheName = FileNameOf(cacheDir);
    cacheName.Trim();
    return name == "当前播放列表" || name == "播放历史" || name == cacheName;
}

// The first play-list entry that holds the name after its first character.
CString PlayListEntryHolding(const CString& name)
{
    for (const CString& entry : theApp.m_arrPlayList)
        if (entry.Find(name) > 0)
            return entry;
    return CString();
}

CString HistoryPathOf(const CString& key)
{
    if (!theApp.LoadTableOrTell(theApp.m_strPlayHistoryTable, key))
        return CString();
    return theApp.m_arrPlayHistoryRows.GetSize() >= kUserDataRowCells ? theApp.m_arrPlayHistoryRows[1] : CString();
}

} // namespace

CString CPlayListPane::GetItemFilePath(wxTreeItemId item) const
{
    const CString root = ItemText(*m_wndTree, GetRootItemOf(item));
    const CString text = ItemText(*m_wndTree, item);
    // The two lists stand for files kept elsewhere: the play list and the
    // history rows hold their paths.
    if (root == "当前播放列表")
        return PlayListEntryHolding(text);
    if (root == "播放历史")
        return HistoryPathOf(text);
    return GetItemMediaPath(item);
}

void CPlayListPane::OnNewPlayFolder()
{
    CString folder = m_browseForFolder ? m_browseForFolder() : BrowseForFolder(this, "请选择播放文件所在的文件夹");
    folder.Trim();
    if (folder.IsEmpty())
        return;
    while (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    CString name = FileNameOf(folder);
    name.Trim();
    if (name.IsEmpty()) {
        theApp.SetMessage(kError, "由于文件数过大，不能将磁盘作为播放目录！", 5);
        return;
    }
    // A path typed into the dialog may name nothing: stored, it would be a
    // playlist folder that never shows.
    if (!FolderExists(folder)) {
        theApp.SetMessage(kError, "文件夹不存在，不能添加为播放目录：" + folder, 5);
        return;
    }
    if (theApp.RecordExists(theApp.m_strUserDataDbPath, theApp.m_strLocalPlaylistTable, name)) {
        theApp.SetMessage(kError, "有同名文件夹存在，不能重复添加文件夹！", 5);
        return;
    }
    if (!theApp.PutRecord(theApp.m_strLocalPlaylistTable, name, folder, CString(), CString(), CString(), CString())) {
        theApp.TellUserDataChangeFailed("添加播放目录失败：");
        return;
    }
    const wxTreeItemId item = m_wndTree->AppendItem(m_wndTree->GetRootItem(), ToWx(name),
                                                    CLocalViewTree::kImageFolder, CLocalViewTree::kImageFolder);
    const CString stored = theApp.GetRecordText(name);
    // A large folder opens at once and fills while it shows.
    if (FolderExists(stored))
        LoadFolderTree(stored, item);
    if (m_wndTree->IsFilling())
        m_wndTree->SetItemHasChildren(item, true);
    m_wndTree->Expand(item);
    m_wndTree->SetItemImage(item, CLocalViewTree::kImageFolderOpen);
    m_wndTree->SetItemImage(item, CLocalViewTree::kImageFolderOpen, wxTreeItemIcon_Selected);
}

void CPlayListPane::OnDeletePlayFolder()
{
    const wxTreeItemId item = m_wndTree->GetFocusedItem();
    if (!item.IsOk() || item == m_wndTree->GetRootItem()) {
        theApp.SetMessage(kError, "请选择要删除的目录！", 5);
        return;
    }
    if (m_wndTree->GetItemParent(item) != m_wndTree->GetRootItem()) {
        theApp.SetMessage(kError, "由于不是根目录，不能删除！", 5);
        return;
    }
    const CString text = ItemText(*m_wndTree, item);
    if (IsSystemFolderName(text)) {
        theApp.SetMessage(kError, "系统文件夹不能被删除。", 6);
        return;
    }
    if (ShowMessageBox("您确定要删除目录吗？", "HalvikEnglish", wxOK | wxCANCEL, this) != wxOK)
        return;
    // The tree shows what the store keeps: a folder the store still holds
    // stays, and the learner is told why.
    if (!theApp.DeleteRecord(theApp.m_strLocalPlaylistTable, text)) {
        theApp.TellUserDataChangeFailed("删除目录失败：");
        return;
    }
    m_wndTree->Delete(item);
    theApp.SetMessage(kOther, "成功删除目录", 3);
}

void CPlayListPane::OnRefreshPlayFolders()
{
    PostToFrame("LocalMediaPlaylistRefresh:", "LocalMediaPlaylistRefresh:");
}

void CPlayListPane::OnOpenItemFolder()
{
    const wxTreeItemId item = m_wndTree->GetFocusedItem();
    if (!item.IsOk() || item == m_wndTree->GetRootItem()) {
        theApp.SetMessage(kError, "请选择播放列表节点", 5);
        return;
    }
    const CString text = ItemText(*m_wndTree, item);
    if (text == "当前播放列表" || text == "播放历史") {
        CString message;
        message.Format("[%s]是虚拟目录，不能被访问！", text.GetString());
        theApp.SetMessage(kError, message, 5);
        return;
    }
    const CString root = ItemText(*m_wndTree, GetRootItemOf(item));
    if (root == "当前播放列表" && theApp.m_arrPlayList.IsEmpty()) {
        theApp.SetMessage(kError, "当前播放列表中没有文件！", 5);
        return;
    }
    const CString target = GetItemFilePath(item);
    if (target.IsEmpty() || !FileExists(target)) {
        theApp.SetMessage(kError, "目标文件不存在！", 5);
        return;
    }
    // A folder item opens that folder; a file opens the folder that holds it.
    const CString folder = IsFolder(target) ? target : FolderOf(target);
    // The opener is watched until it exits, up to a second: on the pane's
    // worker, and a failure told back here.
    PostWork([folder](const std::atomic<bool>&) -> CFrameWorker::Completion {
        if (ShellOpen(folder))
            return {};
        return [folder] { TellOpenFailed(folder); };
    });
}

void CPlayListPane::OnGetOnlineSubtitles()
{
    // A folder may hold thousands of videos: the queue is built on the
    // pane's worker and handed to the frame's batch when whole.
    theApp.m_arrSubtitleFetchList.RemoveAll();
    const SSelectedMedia selection = SelectedMedia();
    const CString store = theApp.m_strUserDataDbPath;
    const CString table = theApp.m_strPlayHistoryTable;
    PostWork([selection, store, table](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
        // A file selected both itself and through its folder is fetched once.
        auto queued = std::make_shared<std::vector<CString>>();
        for (const CString& path : ResolveSelectedMedia(selection, EFolderReach::OwnFiles, store, table, stopping))
            if (theApp.GetMediaKind(path) == CQuenlowApp::kMediaVideo && !FileExists(ScriptPathBeside(path)))
                queued->push_back(path);
        if (stopping)
            return {};
        return [queued] {
            theApp.m_arrSubtitleFetchList.RemoveAll();
            for (const CString& path : *queued)
                theApp.m_arrSubtitleFetchList.Add(path);
            theApp.m_strSubtitleCommand = "HalvikEnglishGetNetSubtitles:";
        };
    });
}

void CPlayListPane::OnDeleteHistoryItems()
{
    // Only entries of the history are history rows: another item that
    // happens to carry a history key's name stays untouched.
    std::vector<CString> keys;
    const wxTreeItemId root = m_wndTree->GetRootItem();
    wxTreeItemId parentSeen;
    bool inHistory = false;
    for (const wxTreeItemId item : m_wndTree->GetSelectedShownItems()) {
        const wxTreeItemId parent = m_wndTree->GetItemParent(item);
        if (parent != parentSeen) {
            parentSeen = parent;
            inHistory = m_wndTree->GetItemParent(parent) == root && ItemText(*m_wndTree, parent) == "播放历史";
        }
        if (inHistory)
            keys.push_back(ItemText(*m_wndTree, item));
    }
    // All the rows go in one commit on the pane's worker: a commit per row
    // waits for the disk each time, seconds for a thousand rows.
    const CString store = theApp.m_strUserDataDbPath;
    const CString table = theApp.m_strPlayHistoryTable;
    PostWork([this, keys = std::move(keys), store, table](const std::atomic<bool>&) -> CFrameWorker::Completion {
        const SPlayHistoryDeletion deletion = DeletePlayHistory(store, table, keys);
        return [this, deletion, store] {
            // Said as the store's other refusals are: a disk's cause counts as told for the run.
            CString cause;
            if (deletion.result != 0) {
                cause = PlayHistoryDeletionCause(deletion, store);
                theApp.NoteDiskCauseTold(store, cause);
            }
            TellHistoryDeletion(deletion.deleted, cause);
        };
    });
}

void CPlayListPane::TellHistoryDeletion(int deleted, const CString& failure)
{
    CString message;
    if (failure.IsEmpty())
        message.Format("成功删除了%d个选中项目!", deleted);
    else
        message.Format("删除播放历史失败：%s", failure.GetString());
    theApp.SetMessage(failure.IsEmpty() ? kOther : kError, message, 5);
    // The tree is read again from the store: it shows what the store kept.
    OnRefreshPlayFolders();
}
