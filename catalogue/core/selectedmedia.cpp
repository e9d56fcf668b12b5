/*
 * Turns the picks the interface thread noted into a list of distinct media paths, in pick order.
 * Each pick kind feeds CMediaList from its own source: the path itself, a folder listing filtered
 * by GetMediaKind, the history table read at most once through ReadPlayHistory, or the play list
 * carried in the selection and looked up by CPlayListLookup. CMediaList drops empty paths and
 * repeats, so a file picked twice, or reached both through a folder and through an entry, appears
 * once.
 */
#include "catalogue/core/selectedmedia.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/core/playhistory.h"
#include "core/quenlow.h"
#include "platform/file.h"
#include "platform/pathname.h"

namespace {

bool IsMedia(const CString& path)
{
    const int kind = theApp.GetMediaKind(path);
    return kind == CQuenlowApp::kMediaVideo || kind == CQuenlowApp::kMediaAudio;
}

class CMediaList {
public:
    void Add(const CString& path)
    {
        // Repeats are matched on the exact bytes of the path; an empty path, as EntryOf gives for
        // an unmatched name, is skipped.
        if (!path.IsEmpty() && m_seen.insert(std::string(path.GetString())).second)
            m_paths.push_back(path);
    }
    std::vector<CString> Take() { return std::move(m_paths); }

private:
    std::vector<CString> m_paths;
    std::unordered_set<std::string> m_seen;
};

void AddFolder(CMediaList& list, const CString& folder, EFolderReach reach, const std::atomic<bool>& stopping)
{
    // The recursive listing is taken whole and never checks stopping; only the one-level walk
    // checks it per entry and skips subfolders.
    if (reach == EFolderReach::AllLevels) {
        for (const CString& path : ListFilesRecursive(folder))
            if (IsMedia(path))
                list.Add(path);
        return;
    }
    for (const SFolderEntry& entry : ListFolder(folder)) {
        if (stopping)
            return;
        if (!entry.isFolder && IsMedia(entry.path))
            list.Add(entry.path);
    }
}

// The play-list entry a tree item's name stands for: the entry of that file
// name, else the first entry that holds the name after its first character.
class CPlayListLookup {
public:
    explicit CPlayListLookup(const std::vector<CString>& entries) : m_entries(entries)
    {
        for (const CString& entry : entries)
            m_byName.emplace(std::string(FileNameOf(entry).GetString()), entry);
    }
    CString EntryOf(const CString& name) const
    {
        const auto found = m_byName.find(std::string(name.GetString()));
        if (found != m_byName.end())
            return found->second;
        for (const CString& entry : m_entries)
            if (entry.Find(name) > 0)
                return entry;
        return CString();
    }

private:
    const std::vector<CString>& m_entries;
    std::unordered_map<std::string, CString> m_byName;
};

} // namespace

std::vector<CString> ResolveSelectedMedia(const SSelectedMedia& selection, EFolderReach reach,
                                          const CString& storePath, const CString& table,
                                          const std::atomic<bool>& stopping)
{
    CMediaList list;
    const CPlayListLookup playList(selection.playList);
    // The history is read once, when a pick first needs it.
    std::optional<std::vector<SPlayHistoryEntry>> history;
    std::unordered_map<std::string, CString> historyByName;
    const auto readHistory = [&] {
        if (history)
            return;
        history = ReadPlayHistory(storePath, table, stopping);
        // A history that cannot be read counts as empty, so later history picks add nothing and
        // the store is not read again.
        if (!history)
            history.emplace();
        for (const SPlayHistoryEntry& entry : *history)
            historyByName.emplace(std::string(entry.name.GetString()), entry.path);
    };
    for (const SSelectedPick& pick : selection.picks) {
        if (stopping)
            break;
        switch (pick.kind) {
        case SSelectedPick::File:
            list.Add(pick.text);
            break;
        case SSelectedPick::Folder:
            AddFolder(list, pick.text, reach, stopping);
            break;
        case SSelectedPick::HistoryEntry: {
            readHistory();
            const auto found = historyByName.find(std::string(pick.text.GetString()));
            if (found != historyByName.end())
                list.Add(found->second);
            break;
        }
        case SSelectedPick::WholeHistory:
            readHistory();
            for (const SPlayHistoryEntry& entry : *history)
                list.Add(entry.path);
            break;
        case SSelectedPick::PlayListEntry:
            list.Add(playList.EntryOf(pick.text));
            break;
        case SSelectedPick::WholePlayList:
            for (const CString& entry : selection.playList)
                list.Add(entry);
            break;
        }
    }
    return list.Take();
}
