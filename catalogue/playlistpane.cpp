/*
 * Builds the playlist pane from a toolbar above a CLocalViewTree and routes every toolbar and
 * context-menu command through OnCommand. Context menus are assembled from the kMenuEntries table,
 * filtered by where the focused item sits in the tree and by whether a subtitle batch is running.
 * Background jobs go through PostWork, which keeps m_nWorkUnderWay raised until each job's
 * completion has run. A local item's disk path comes from its top-level item's stored folder plus
 * the item texts below it.
 */
#include "catalogue/playlistpane.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/sizer.h>

#include "catalogue/localviewtree.h"
#include "platform/file.h"
#include "platform/wintypes.h"
#include "ui/commandmenu.h"
#include "ui/panetoolbar.h"
#include "ui/mainframehost.h"
#include "ui/playercommand.h"
#include "ui/wxcolour.h"
#include "ui/wxtext.h"
#include "core/commandids.h"
#include "core/quenlow.h"

namespace {

// Each entry gives a command id, a label, a tip, an item kind and a stock art id; CreateToolBar
// hands the table to the toolbar, whose clicks come back through OnCommand.
const std::vector<SPaneTool> kToolCommands = {
    {kCmdNewPlayFolder, "新建", "创建新的播放目录", wxITEM_NORMAL, wxART_NEW_DIR},
    {kCmdDeletePlayFolder, "删除", "删除选定的播放目录", wxITEM_NORMAL, wxART_DELETE},
    {kCmdRefreshPlayFolders, "刷新", "重新载入播放目录", wxITEM_NORMAL, wxART_REDO},
    {kCmdOpenItemFolder, "打开文件夹", "打开光标所在节点的文件夹", wxITEM_NORMAL, wxART_FOLDER_OPEN},
};

enum class EPaneMenu { History, LocalItem, Talk };

// Entries with the same submenu text are gathered into one submenu by OnContextMenu.
struct SMenuEntry {
    EPaneMenu menu;
    int command;
    const char* text;
    const char* submenu;   // null: the menu itself
};

// The history entry's menu, the menu of playlist folders, their content and
// the cache folder, and the menu of a talk of the catalogue.
const SMenuEntry kMenuEntries[] = {
    {EPaneMenu::History, kCmdDeleteHistoryItems, "删除选中项", nullptr},
    {EPaneMenu::LocalItem, kCmdExportLocalText, "导出对白文本", nullptr},
    {EPaneMenu::LocalItem, kCmdExportLocalLrc, "导出LRC文件", nullptr},
    {EPaneMenu::LocalItem, kCmdGetOnlineSubtitles, "获取网络字幕", nullptr},
    {EPaneMenu::LocalItem, kCmdStopOnlineSubtitles, "停止获取网络字幕", nullptr},
    {EPaneMenu::Talk, kCmdDownloadTalkLight, "低清晰度", "下载视频"},
    {EPaneMenu::Talk, kCmdDownloadTalkNormal, "普通清晰度", "下载视频"},
    {EPaneMenu::Talk, kCmdDownloadTalk480p, "高清480P", "下载视频"},
    {EPaneMenu::Talk, kCmdExportTalkText, "导出对白文本", "导出文本资料"},
    {EPaneMenu::Talk, kCmdExportTalkLrc, "导出LRC文件", "导出文本资料"},
};

// A running batch of subtitle look-ups is offered to be stopped in place of
// a new one.
std::vector<int> CommandsOf(EPaneMenu menu)
{
    // Exactly one of the two subtitle commands is left out: while a batch runs the get command is
    // hidden and stop is shown, otherwise stop is hidden; without a host, get is offered.
    const IMainFrameHost* host = MainFrameHost();
    const int hidden = host != nullptr && host->IsSubtitleBatchRunning() ? kCmdGetOnlineSubtitles
                                                                         : kCmdStopOnlineSubtitles;
    std::vector<int> commands;
    for (const SMenuEntry& entry : kMenuEntries)
        if (entry.menu == menu && entry.command != hidden)
            commands.push_back(entry.command);
    return commands;
}

// Linear search returning the first entry with the command, or null; OnContextMenu only asks for
// commands that CommandsOf took from the same table.
const SMenuEntry* FindMenuEntry(int command)
{
    for (const SMenuEntry& entry : kMenuEntries)
        if (entry.command == command)
            return &entry;
    return nullptr;
}

} // namespace

// The timers are stopped first so that neither fires into a pane that is being destroyed.
CPlayListPane::~CPlayListPane()
{
    m_focusTimer.Stop();
    m_talkInfoTimer.Stop();
    // An export under way ends at its next file; what it wrote stays.
    m_worker.Stop();
}

void CPlayListPane::PostWork(CFrameWorker::Job job)
{
    // Raised before posting so that IsWorking is already true when Post returns.
    ++m_nWorkUnderWay;
    const bool posted = m_worker.Post(
        [this, job = std::move(job)](const std::atomic<bool>& stopping) -> CFrameWorker::Completion {
            CFrameWorker::Completion done = job(stopping);
            // The count drops before done runs, so a completion that checks IsWorking no longer
            // counts its own job.
            return [this, done = std::move(done)] {
                --m_nWorkUnderWay;
                if (done)
                    done();
            };
        });
    // A job the worker refused gets no completion, so its count is taken back here.
    if (!posted)
        --m_nWorkUnderWay;
}

bool CPlayListPane::Create(wxWindow* frame, const CString& caption, int id)
{
    if (!CDockablePane::Create(frame, caption, id))
        return false;
    m_wndTree = new CLocalViewTree;
    if (!m_wndTree->Create(this))
        return false;
    if (!CreateToolBar())
        return false;
    // A 20-pixel line at the screen's scale (the characters take three
    // quarters of it).
    const double scale = theApp.m_dScaleX > 0 ? theApp.m_dScaleX : 1.0;
    wxFont font = m_wndTree->GetFont();
    // Example: scale 1.0 gives 20 * 3 / 4 = 15 pixels; scale 1.5 gives 30 * 3 / 4 = 22 with
    // integer division; the max keeps a very small scale at one pixel or more.
    font.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(scale * 20) * 3 / 4)));
    m_wndTree->SetFont(font);

    // The toolbar keeps its own height (proportion 0) and the tree takes all the remaining space.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndToolBar, 0, wxEXPAND);
    sizer->Add(m_wndTree, 1, wxEXPAND);
    SetSizer(sizer);

    m_focusTimer.SetOwner(this, kTimerFocusTree);
    m_talkInfoTimer.SetOwner(this, kTimerTalkInfo);
    // One handler serves both timers; OnTimer tells them apart by their ids.
    Bind(wxEVT_TIMER, &CPlayListPane::OnTimer, this);
    m_wndTree->Bind(wxEVT_CONTEXT_MENU, &CPlayListPane::OnContextMenu, this);
    return true;
}

bool CPlayListPane::CreateToolBar()
{
    m_wndToolBar = new CPaneToolBar;
    return m_wndToolBar->Create(this, IDC_TOOLBAR, kToolCommands, [this](int command) { OnCommand(command); });
}

void CPlayListPane::ApplyColors()
{
    // The tree draws its connecting lines in its text colour.
    m_wndTree->SetForegroundColour(ToWxColour(theApp.m_clrText));
    m_wndTree->SetBackgroundColour(ToWxColour(theApp.m_clrBackground));
    m_wndTree->Refresh();
}

void CPlayListPane::OnCommand(int commandId)
{
    switch (commandId) {
    case kCmdNewPlayFolder: OnNewPlayFolder(); break;
    case kCmdDeletePlayFolder: OnDeletePlayFolder(); break;
    case kCmdRefreshPlayFolders: OnRefreshPlayFolders(); break;
    case kCmdOpenItemFolder: OnOpenItemFolder(); break;
    case kCmdGetOnlineSubtitles: OnGetOnlineSubtitles(); break;
    case kCmdStopOnlineSubtitles:
        if (IMainFrameHost* host = MainFrameHost())
            host->StopSubtitleBatch();
        break;
    case kCmdDeleteHistoryItems: OnDeleteHistoryItems(); break;
    case kCmdExportLocalText: OnExportLocal(false); break;
    case kCmdExportLocalLrc: OnExportLocal(true); break;
    case kCmdExportTalkText: OnExportTalks(false); break;
    case kCmdExportTalkLrc: OnExportTalks(true); break;
    case kCmdDownloadTalkLight: OnDownloadTalk(ETalkQuality::Light); break;
    case kCmdDownloadTalkNormal: OnDownloadTalk(ETalkQuality::Normal); break;
    case kCmdDownloadTalk480p: OnDownloadTalk(ETalkQuality::P480); break;
    case kCmdPlayTalkOnlineNormal: OnPlayTalkOnline(ETalkQuality::Normal); break;
    case kCmdPlayTalkOnline480p: OnPlayTalkOnline(ETalkQuality::P480); break;
    case kCmdPlayTalkOnlineLight: OnPlayTalkOnline(ETalkQuality::Light); break;
    default: break;
    }
}

bool CPlayListPane::IsTalkItem(wxTreeItemId item) const
{
    // A talk item is a direct child of the root whose text starts with "[".
    return item.IsOk() && m_wndTree->GetItemParent(item) == m_wndTree->GetRootItem() &&
           FromWx(m_wndTree->GetItemText(item)).Left(1) == "[";
}

std::vector<int> CPlayListPane::ContextMenuCommands() const
{
    const wxTreeItemId item = m_wndTree->GetFocusedItem();
    if (!item.IsOk() || item == m_wndTree->GetRootItem())
        return {};
    CString text = FromWx(m_wndTree->GetItemText(item));
    text.Trim();
    // The two special top-level items have no menu, and neither do the entries under the current
    // play list.
    if (text == "当前播放列表" || text == "播放历史")
        return {};
    const wxTreeItemId parent = m_wndTree->GetItemParent(item);
    // A top-level item has the root as its parent, so its parentText stays empty and it falls
    // through to the talk or local item menu.
    CString parentText = parent.IsOk() && parent != m_wndTree->GetRootItem() ? FromWx(m_wndTree->GetItemText(parent))
                                                                             : CString();
    parentText.Trim();
    if (parentText == "当前播放列表")
        return {};
    if (parentText == "播放历史")
        return CommandsOf(EPaneMenu::History);
    if (IsTalkItem(item))
        return CommandsOf(EPaneMenu::Talk);
    return CommandsOf(EPaneMenu::LocalItem);
}

void CPlayListPane::OnContextMenu(wxContextMenuEvent& event)
{
    // A right click on an item outside the selection makes it the selection,
    // as the desktop's lists do; inside it, the selection stays for the menu.
    wxPoint point = event.GetPosition();
    // wxDefaultPosition marks a menu asked for from the keyboard; it then opens at the tree's
    // top-left corner.
    point = point == wxDefaultPosition ? wxPoint(0, 0) : m_wndTree->ScreenToClient(point);
    int flags = 0;
    const wxTreeItemId hit = m_wndTree->HitTest(point, flags);
    if (hit.IsOk() && !m_wndTree->IsSelected(hit)) {
        m_wndTree->ClearSelection();
        m_wndTree->SelectItem(hit);
    }
    // The commands follow the focused item, which the selection change above may just have moved.
    const std::vector<int> commands = ContextMenuCommands();
    if (commands.empty())
        return;
    CCommandMenu menu;
    std::vector<std::pair<CString, wxMenu*>> submenus;
    // Commands come in table order and a submenu is made once per name; for example, the three
    // download commands share one submenu holding three items.
    for (int command : commands) {
        const SMenuEntry* entry = FindMenuEntry(command);
        wxMenu* submenu = nullptr;
        if (entry->submenu != nullptr) {
            for (const auto& [name, made] : submenus)
                if (name == entry->submenu)
                    submenu = made;
            if (submenu == nullptr) {
                submenu = menu.AddSubMenu(entry->submenu);
                submenus.emplace_back(entry->submenu, submenu);
            }
        }
        menu.Append(command, entry->text, wxITEM_NORMAL, submenu);
    }
    const int chosen = m_wndTree->GetPopupMenuSelectionFromUser(menu.GetMenu(), point);
    // A dismissed menu returns wxID_NONE; otherwise the menu maps the chosen item id back to its
    // command, and 0 means none was found.
    const int command = chosen == wxID_NONE ? 0 : menu.CommandFromItem(chosen);
    if (command != 0)
        OnCommand(command);
}

void CPlayListPane::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kTimerFocusTree) {
        // Stopping first makes this timer act once per start.
        m_focusTimer.Stop();
        m_wndTree->SetFocus();
        return;
    }
    if (event.GetId() != kTimerTalkInfo)
        return;
    // The page lies across the pane, 150 pixels high, below or above the
    // pointer; it stays while the pointer is inside it.
    const wxPoint pointer = wxGetMousePosition();
    IMainFrameHost* host = MainFrameHost();
    // While the pointer is inside the pop-up, the timer keeps running and checks again on its next
    // tick.
    if (host != nullptr && host->IsInDictionaryPopup(pointer.x, pointer.y))
        return;
    m_talkInfoTimer.Stop();
    if (host != nullptr)
        host->HideDictionaryPopup();
}

bool CPlayListPane::FolderExists(const CString& path)
{
    return IsFolder(path);
}

bool CPlayListPane::CreateFolder(const CString& path)
{
    return CreateFolders(path);
}

void CPlayListPane::DeleteSrtFiles(const CString& folder)
{
    // Cleared first, so the array holds only this call's finds; nothing is deleted from disk.
    m_arrSrtFiles.RemoveAll();
    // Only direct entries of the folder are looked at; a path counts when ".srt" occurs after its
    // first character.
    for (const SFolderEntry& entry : ListFolder(folder))
        if (!entry.isFolder && entry.path.Find(".srt") > 0)
            m_arrSrtFiles.Add(entry.path);
}

wxTreeItemId CPlayListPane::GetRootItemOf(wxTreeItemId item) const
{
    return m_wndTree->TopLevelItemOf(item);
}

// Walks from the item up to the root, prepending each text; the root's own text is left out.
// Example: item "b" under "a" under the root gives "a/b"; an invalid item or the root gives an
// empty string.
CString CPlayListPane::GetItemTreePath(wxTreeItemId item) const
{
    CString path;
    const wxTreeItemId root = m_wndTree->GetRootItem();
    for (; item.IsOk() && item != root; item = m_wndTree->GetItemParent(item))
        path = path.IsEmpty() ? FromWx(m_wndTree->GetItemText(item)) : FromWx(m_wndTree->GetItemText(item)) + "/" + path;
    return path;
}

// Example: path "Music/a/b.mp3" whose top-level record text is "/home/u/Music/" gives
// "/home/u/Music" + "/a/b.mp3"; a top-level item alone gives its folder without the trailing
// slash.
CString CPlayListPane::GetItemMediaPath(wxTreeItemId item) const
{
    const CString path = GetItemTreePath(item);
    const int slash = path.Find('/');
    const CString first = slash >= 0 ? path.Left(slash) : path;
    const CString rest = slash >= 0 ? path.Mid(slash) : CString();
    CString folder = theApp.GetRecordText(first);
    // The length check leaves a folder that is just "/" as it is.
    if (folder.GetLength() > 1 && folder.Right(1) == "/")
        folder = folder.Left(folder.GetLength() - 1);
    return folder + rest;
}

void CPlayListPane::LoadFolderTree(const CString& folder, wxTreeItemId parent)
{
    m_wndTree->LoadFolderTree(folder, parent);
}

void CPlayListPane::PostToFrame(const CString& keyword, const CString& argument)
{
    // Commands are posted to the tree's command target, so they reach the same receiver as the
    // tree's own play requests.
    PostPlayerCommand(m_wndTree->CommandTarget(), keyword, argument);
}
