// What the selected items of the local media view name, noted on the
// interface thread without touching the disk: the work on the files they
// stand for runs on the pane's worker.
#include "catalogue/playlistpane.h"

#include <map>
#include <string>

#include "catalogue/localviewtree.h"
#include "core/quenlow.h"

namespace {

CString TrimmedName(const CLocalViewTree& tree, wxTreeItemId item)
{
    CString name = tree.ItemName(item);
    return name.Trim();
}

} // namespace

SSelectedMedia CPlayListPane::SelectedMedia() const
{
    SSelectedMedia selection;
    bool needsPlayList = false;
    // One look-up in the store per playlist folder, not per item: a
    // selection may hold thousands of its files.
    std::map<std::string, CString> folderOfTop;
    const wxTreeItemId root = m_wndTree->GetRootItem();
    for (const wxTreeItemId item : m_wndTree->GetSelectedShownItems()) {
        const wxTreeItemId top = m_wndTree->TopLevelItemOf(item);
        if (!top.IsOk() || top == root)
            continue;
        const CString topName = TrimmedName(*m_wndTree, top);
        if (topName == "当前播放列表" || topName == "播放历史") {
            const bool playList = topName == "当前播放列表";
            needsPlayList = needsPlayList || playList;
            if (item == top)
                selection.picks.push_back({playList ? SSelectedPick::WholePlayList : SSelectedPick::WholeHistory, {}});
            else
                selection.picks.push_back({playList ? SSelectedPick::PlayListEntry : SSelectedPick::HistoryEntry,
                                           TrimmedName(*m_wndTree, item)});
            continue;
        }
        auto folder = folderOfTop.find(std::string(topName.GetString()));
        if (folder == folderOfTop.end()) {
            CString stored = theApp.GetRecordText(topName);
            stored.Trim();
            if (stored.GetLength() > 1 && stored.Right(1) == "/")
                stored = stored.Left(stored.GetLength() - 1);
            folder = folderOfTop.emplace(std::string(topName.GetString()), stored).first;
        }
        if (folder->second.IsEmpty())
            continue;   // no folder stored for it (a talk of the catalogue, say)
        CString subPath;
        for (wxTreeItemId level = item; level.IsOk() && level != top; level = m_wndTree->GetItemParent(level))
            subPath = "/" + m_wndTree->ItemName(level) + subPath;
        // A folder item shows a folder's image, loaded or not.
        const int image = m_wndTree->GetItemImage(item);
        const bool isFolder = item == top || m_wndTree->ItemHasChildren(item) ||
                              image == CLocalViewTree::kImageFolder || image == CLocalViewTree::kImageFolderOpen;
        selection.picks.push_back({isFolder ? SSelectedPick::Folder : SSelectedPick::File, folder->second + subPath});
    }
    if (needsPlayList)
        selection.playList.assign(theApp.m_arrPlayList.begin(), theApp.m_arrPlayList.end());
    return selection;
}
