// The media files a command of the play-list pane acts on. The interface
// thread notes only what the selected items name (a file, a folder on the
// disk, a history entry, an entry of the play list); a worker turns that into
// files, so a folder of 20,000 files is listed there and never walked item by
// item in the tree.
#pragma once

#include <atomic>
#include <vector>

#include "platform/cstring.h"

// One selected item, as the interface thread notes it.
struct SSelectedPick {
    enum EKind {
        File,            // a file item: its path
        Folder,          // a folder item: its folder on the disk
        HistoryEntry,    // an entry of "播放历史": its key
        WholeHistory,    // "播放历史" itself
        PlayListEntry,   // an entry of "当前播放列表": its name
        WholePlayList,   // "当前播放列表" itself
    };
    EKind kind = File;
    CString text;
};

struct SSelectedMedia {
    std::vector<SSelectedPick> picks;   // in display order
    std::vector<CString> playList;      // the play list, when a pick needs it
};

// How deep a selected folder reaches: its own files, or every level below.
enum class EFolderReach { OwnFiles, AllLevels };

// The video and audio files the selection stands for, each once, in the order
// selected (a folder's files in name order). History entries are looked up in
// `table` of the store at `storePath`; a play-list name stands for the first
// entry of the play list that holds it. Stops early (with what it has) once
// `stopping` turns true. Safe on any thread.
std::vector<CString> ResolveSelectedMedia(const SSelectedMedia& selection, EFolderReach reach,
                                          const CString& storePath, const CString& table,
                                          const std::atomic<bool>& stopping);
