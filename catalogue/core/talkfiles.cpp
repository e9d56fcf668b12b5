/*
 * Rewrites media file names into script names and chooses among a talk's media files. Every public
 * function works on the last dot of the file name through StemOf and ExtensionOf.
 */
#include "catalogue/core/talkfiles.h"

#include <cstring>

#include "platform/pathname.h"

namespace {

// The name without its final extension ("a.b.mp4" -> "a.b"); the whole name
// when it has none.
CString StemOf(const CString& name)
{
    const int dot = name.ReverseFind('.');
    // dot > 0 treats a name whose only dot comes first, like ".mp4", as having no extension.
    return dot > 0 ? name.Left(dot) : name;
}

CString ExtensionOf(const CString& name)
{
    const int dot = name.ReverseFind('.');
    return dot > 0 ? name.Mid(dot) : CString();
}

CString WithoutQualitySuffix(CString stem)
{
    // The suffixes are stripped in this order, so "x-light-480p" loses both but "x-480p-light"
    // keeps "-480p"; a stem equal to a suffix stays.
    for (const char* suffix : {"-480p", "-light"}) {
        const int length = static_cast<int>(std::strlen(suffix));
        if (stem.GetLength() > length && stem.Right(length) == suffix)
            stem = stem.Left(stem.GetLength() - length);
    }
    return stem;
}

} // namespace

CString ChooseTalkMediaName(const CString& playlistDir, const CString& storedName, const FileExistsFn& exists)
{
    if (exists(playlistDir + storedName))
        return storedName;
    const CString ext = ExtensionOf(storedName);
    if (ext.CompareNoCase(".mp4") != 0)
        return storedName;
    const CString stem = StemOf(storedName);
    for (const char* replacement : {".mp3", "-480p.mp4", "-light.mp4"}) {
        const CString candidate = stem + replacement;
        if (exists(playlistDir + candidate))
            return candidate;
    }
    return storedName;
}

CString TalkScriptPath(const CString& mediaPath)
{
    const CString name = FileNameOf(mediaPath);
    const CString ext = ExtensionOf(name);
    CString stem = StemOf(name);
    // Any other extension keeps the whole name, so "notes.txt" gives "notes.txt.script".
    if (ext.CompareNoCase(".mp4") == 0 || ext.CompareNoCase(".mp3") == 0)
        stem = WithoutQualitySuffix(stem);
    else
        stem = name;   // not a talk medium: the name stays whole
    return FolderOf(mediaPath) + stem + ".script";
}

CString ScriptPathBeside(const CString& mediaPath)
{
    return FolderOf(mediaPath) + StemOf(FileNameOf(mediaPath)) + ".script";
}
