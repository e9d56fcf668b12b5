// The local media tree's folder loaders: media files of one folder for the
// current play list, and folder items with their media for playlist folders.
#include "catalogue/localviewtree.h"

#include <algorithm>
#include <chrono>
#include <future>

#include "platform/file.h"
#include "platform/folderreader.h"
#include "ui/playercommand.h"
#include "ui/wxtext.h"
#include "core/quenlow.h"

namespace {

CString WithSlash(const CString& folder)
{
    return folder.Right(1) == "/" ? folder : folder + "/";
}

// The name on the disk of an item whose text does not give it back.
class CDiskNameData : public wxTreeItemData {
public:
    explicit CDiskNameData(const CString& name) : m_name(name) {}
    const CString& Name() const { return m_name; }

private:
    CString m_name;
};

using Clock = std::chrono::steady_clock;

// Entries read from the folder between two looks at the clock.
constexpr int kReadBatch = 256;
// Folders of up to this many entries are sorted on the interface thread
// (about a millisecond).
constexpr size_t kSortInPlace = 4096;

} // namespace

bool CLocalViewTree::FillsInto(const SFolderFill& fill, wxTreeItemId item) const
{
    return fill.parent.IsOk() && fill.parent == item;
}

void CLocalViewTree::CancelFills(wxTreeItemId parent)
{
    if (!parent.IsOk())
        return;
    m_fills.erase(std::remove_if(m_fills.begin(), m_fills.end(), [&](const auto& f) { return FillsInto(*f, parent); }),
                  m_fills.end());
}

void CLocalViewTree::StartFill(std::unique_ptr<SFolderFill> fill)
{
    CancelFills(fill->parent);
    fill->reader = std::make_unique<CFolderReader>(fill->folder);
    // The new fill goes first: a folder that takes one slice is done when
    // the call returns.
    m_fills.push_front(std::move(fill));
    RunFills(Clock::now() + std::chrono::milliseconds(kFillSliceMs));
}

void CLocalViewTree::RunFills(Clock::time_point deadline)
{
    while (!m_fills.empty()) {
        // One that is done (or deleted meanwhile) makes way.
        SFolderFill* fill = m_fills.front().get();
        const bool done = StepFill(*fill, deadline);
        if (done && !m_fills.empty() && m_fills.front().get() == fill)
            m_fills.pop_front();
        if (!done || Clock::now() >= deadline)
            break;
    }
    if (!m_fills.empty())
        m_fillTimer.StartOnce(1);
}

void CLocalViewTree::OnFillTimer()
{
    RunFills(Clock::now() + std::chrono::milliseconds(kFillSliceMs));
}

bool CLocalViewTree::StepFill(SFolderFill& fill, Clock::time_point deadline)
{
    std::vector<SFolderItem> batch;
    while (fill.reader) {
        batch.clear();
        if (!fill.reader->ReadSome(kReadBatch, batch))
            fill.reader.reset();
        // Folders (unless only media are wanted) and video and audio files.
        for (SFolderItem& item : batch) {
            const int kind = item.isFolder ? 0 : theApp.GetMediaKind(item.name);
            if (item.isFolder ? fill.mediaOnly : !item.isRegular || !CQuenlowApp::IsPlayableMediaKind(kind))
                continue;
            fill.images.push_back(item.isFolder ? kImageFolder : 2 + kind);
            fill.items.push_back(std::move(item));
        }
        if (fill.reader && Clock::now() >= deadline)
            return false;
    }
    if (!fill.sorted) {
        // In the order of the names' bytes on the disk. Sorting 200,000
        // names takes longer than a slice: it runs beside the event loop,
        // on items nothing changes meanwhile. A small folder is sorted at
        // once: a thread for each of the thousands of folders of a whole
        // tree costs more than their sorting.
        const auto sortByName = [items = &fill.items] {
            std::vector<size_t> order(items->size());
            for (size_t k = 0; k < order.size(); ++k)
                order[k] = k;
            std::sort(order.begin(), order.end(),
                      [items](size_t a, size_t b) { return (*items)[a].fsName < (*items)[b].fsName; });
            return order;
        };
        if (fill.items.size() <= kSortInPlace) {
            fill.order = sortByName();
        } else {
            if (!fill.sorting.valid())
                fill.sorting = std::async(std::launch::async, sortByName);
            if (fill.sorting.wait_until(deadline) != std::future_status::ready)
                return false;
            fill.order = fill.sorting.get();
        }
        fill.sorted = true;
        if (fill.parent.IsOk() && fill.items.empty() && GetChildrenCount(fill.parent, false) == 0)
            SetItemHasChildren(fill.parent, false);
    }
    // The play list first, so that the play request can go out.
    while (fill.mediaOnly && fill.listed < fill.order.size()) {
        const SFolderItem& item = fill.items[fill.order[fill.listed]];
        if (fill.playIndex < 0 && fill.play && item.path == fill.playPath)
            fill.playIndex = theApp.m_arrPlayList.GetSize();
        theApp.m_arrPlayList.Add(item.path);
        ++fill.listed;
        if (fill.listed % 256 == 0 && fill.listed < fill.order.size() && Clock::now() >= deadline)
            return false;
    }
    if (fill.play && !fill.posted) {
        fill.posted = true;
        const int index = fill.playIndex >= 0 ? fill.playIndex : PlayListIndexHolding(fill.playText);
        // The file went between the double click and the reading of its
        // folder: nothing plays rather than another entry.
        if (index < 0) {
            TellFileMissing();
        } else {
            theApp.m_nPlayIndex = index;
            PostPlayerCommand(CommandTarget(), "HalvikSoftPlayerPlayLocalFile:", "HalvikSoftPlayerPlayLocalFile:");
        }
    }
    if (!fill.parent.IsOk())
        return true;
    if (fill.openParent) {
        fill.openParent = false;
        OpenFolderItem(fill.parent);
        return false;
    }
    // The tree's own work on the items of the last slice (measuring their
    // text) came between that slice and this one: fewer items when it was long.
    if (fill.next > 0) {
        const auto between = Clock::now() - fill.sliceEnd;
        if (between > std::chrono::milliseconds(kFillSliceMs))
            fill.perSlice = std::max<size_t>(fill.perSlice / 2, 400);
        else if (between < std::chrono::milliseconds(kFillSliceMs / 2))
            fill.perSlice = std::min<size_t>(fill.perSlice * 3 / 2, 8000);
    }
    const size_t count = fill.named.empty() ? fill.order.size() : fill.named.size();
    const size_t sliceEnd = std::min(count, fill.next + fill.perSlice);
    while (fill.next < count) {
        if (fill.next >= sliceEnd) {
            fill.sliceEnd = Clock::now();
            return false;
        }
        if (!fill.named.empty()) {
            AppendNamedItem(fill.parent, fill.named[fill.next].name, fill.named[fill.next].image);
            ++fill.next;
            if (fill.next % 64 == 0 && fill.next < count && Clock::now() >= deadline) {
                fill.sliceEnd = Clock::now();
                return false;
            }
            continue;
        }
        const size_t k = fill.order[fill.next];
        const SFolderItem& item = fill.items[k];
        const wxTreeItemId added = AppendNamedItem(fill.parent, item.name, fill.images[k]);
        if (fill.play && item.path == fill.playPath)
            MarkPlayingItem(added);
        if (fill.wholeTree && item.isFolder && !item.isLink) {
            auto below = std::make_unique<SFolderFill>();
            below->parent = added;
            below->folder = WithSlash(item.path);
            below->wholeTree = true;
            below->reader = std::make_unique<CFolderReader>(below->folder);
            m_fills.push_back(std::move(below));
        }
        ++fill.next;
        if (fill.next % 64 == 0 && fill.next < count && Clock::now() >= deadline) {
            fill.sliceEnd = Clock::now();
            return false;
        }
    }
    return true;
}

void CLocalViewTree::AppendNamedItemsInSlices(wxTreeItemId parent, std::vector<SNamedItem> items)
{
    // A fill with nothing to read or sort.
    auto fill = std::make_unique<SFolderFill>();
    fill->parent = parent;
    fill->sorted = true;
    fill->named = std::move(items);
    CancelFills(parent);
    m_fills.push_front(std::move(fill));
    RunFills(Clock::now() + std::chrono::milliseconds(kFillSliceMs));
}

void CLocalViewTree::PlayFolderMedia(wxTreeItemId parent, const CString& folder, const CString& playPath,
                                     const CString& text)
{
    auto fill = std::make_unique<SFolderFill>();
    fill->parent = parent;
    fill->folder = WithSlash(folder);
    fill->mediaOnly = true;
    fill->play = true;
    fill->playPath = playPath;
    fill->playText = text;
    StartFill(std::move(fill));
}

void CLocalViewTree::OpenWhenFilling(wxTreeItemId item)
{
    const auto fill =
        std::find_if(m_fills.begin(), m_fills.end(), [&](const auto& f) { return FillsInto(*f, item); });
    if (fill == m_fills.end()) {
        OpenFolderItem(item);
        return;
    }
    SetItemHasChildren(item, true);
    (*fill)->openParent = true;
}

void CLocalViewTree::OpenFolderItem(wxTreeItemId item)
{
    Expand(item);
    SetFolderImage(item, kImageFolderOpen);
}

wxString CLocalViewTree::ShownText(const CString& name)
{
    // A line break or another control character in a name would make its
    // row, and so every row of the tree, as tall as its lines.
    wxString text = ToWx(name);
    for (auto it = text.begin(); it != text.end(); ++it) {
        const wxUniChar::value_type code = wxUniChar(*it).GetValue();
        if (code < 0x20 || code == 0x7f)
            *it = wxUniChar(0xfffd);
    }
    return text;
}

wxTreeItemId CLocalViewTree::AppendNamedItem(wxTreeItemId parent, const CString& name, int image)
{
    const wxString text = ShownText(name);
    CDiskNameData* data = FromWx(text) == name ? nullptr : new CDiskNameData(name);
    return AppendItem(parent, text, image, image, data);
}

CString CLocalViewTree::ItemName(wxTreeItemId item) const
{
    if (const auto* data = dynamic_cast<const CDiskNameData*>(GetItemData(item)))
        return data->Name();
    return FromWx(GetItemText(item));
}

bool CLocalViewTree::IsFolder(const CString& path)
{
    return ::IsFolder(path);
}

void CLocalViewTree::AddFolderMedia(wxTreeItemId parent, const CString& folder)
{
    // An empty path names no folder (with "/" added it would be the file
    // system's root).
    if (folder.IsEmpty())
        return;
    const CString base = WithSlash(folder);
    for (const SFolderEntry& entry : ListFolder(base)) {
        // Plain files only: sub-folders are not entered, and a link counts
        // when it leads to a regular file.
        if (entry.isFolder || !IsRegularFile(entry.path))
            continue;
        const int kind = theApp.GetMediaKind(entry.name);
        if (!CQuenlowApp::IsPlayableMediaKind(kind))
            continue;
        theApp.m_arrPlayList.Add(base + entry.name);
        if (parent.IsOk())
            AppendNamedItem(parent, entry.name, 2 + kind);
    }
}

void CLocalViewTree::ShowExpanderIfFilled(wxTreeItemId item, const CString& folder)
{
    if (folder.IsEmpty() || !item.IsOk())
        return;
    CFolderReader reader(WithSlash(folder));
    std::vector<SFolderItem> items;
    for (bool more = true; more;) {
        items.clear();
        more = reader.ReadSome(kReadBatch, items);
        for (const SFolderItem& entry : items) {
            if (entry.isFolder || CQuenlowApp::IsPlayableMediaKind(theApp.GetMediaKind(entry.name))) {
                SetItemHasChildren(item, true);
                return;
            }
        }
    }
}

void CLocalViewTree::LoadFolderLevel(const CString& folder, wxTreeItemId parent)
{
    if (folder.IsEmpty() || !parent.IsOk())
        return;
    auto fill = std::make_unique<SFolderFill>();
    fill->parent = parent;
    fill->folder = WithSlash(folder);
    StartFill(std::move(fill));
}

void CLocalViewTree::LoadFolderTree(const CString& folder, wxTreeItemId parent)
{
    if (folder.IsEmpty() || !parent.IsOk())
        return;
    auto fill = std::make_unique<SFolderFill>();
    fill->parent = parent;
    fill->folder = WithSlash(folder);
    fill->wholeTree = true;
    StartFill(std::move(fill));
}
