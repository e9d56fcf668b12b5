#include "core/typedlocalpath.h"

#include <cstdlib>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/percentencode.h"
#include "core/playorder.h"
#include "core/quenlow.h"

namespace {

// The text without blanks around it and without one pair of quotes around
// it, as a path copied from a terminal or a file manager may come.
CString Unquoted(CString text)
{
    text.Trim();
    const int length = text.GetLength();
    if (length >= 2 && (text[0] == '"' || text[0] == '\'') && text[length - 1] == text[0]) {
        text = text.Mid(1, length - 2);
        text.Trim();
    }
    return text;
}

bool IsFileAddress(const CString& text)
{
    CString scheme = text.Left(5);
    scheme.MakeLower();
    return scheme == "file:";
}

// The path of a "file:" address, or nothing when it names another computer.
// The address is program text; its escapes are UTF-8 bytes, so the whole is
// made UTF-8 first and converted back as a file-system path.
bool PathOfFileAddress(const CString& address, CString& path)
{
    CString rest = address.Mid(5);   // after "file:"
    if (rest.Left(2) == "//") {
        rest = rest.Mid(2);
        const int slash = rest.Find('/');
        CString host = slash < 0 ? rest : rest.Left(slash);
        host.MakeLower();
        if (!host.IsEmpty() && host != "localhost")
            return false;
        rest = slash < 0 ? CString() : rest.Mid(slash);
    }
    path = FromFsPath(PercentDecode(AnsiToUtf8Bytes(rest.view())));
    return true;
}

CString HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home != nullptr ? FromFsPath(home) : CString();
}

ETypedPath KindOfFile(const CString& path)
{
    // Only a whole path is taken ("file:a.mp4" names no folder).
    if (path.Left(1) != "/" || !FileExists(path))
        return ETypedPath::Missing;
    if (IsFolder(path))
        return ETypedPath::Folder;
    if (IsRegularFile(path) && CQuenlowApp::IsPlayableMediaKind(theApp.GetMediaKind(path)))
        return ETypedPath::Media;
    return ETypedPath::NotMedia;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A text without a scheme that names no host: what it would be fetched
// from is not a computer of the network.
bool NamesNoHost(const CString& text)
{
    if (text.Find("://") >= 0)
        return false;
    // "C:\lessons\a.mp4", "C:/lessons/a.mp4", "C:".
    if (text.GetLength() >= 2 && IsAsciiLetter(text[0]) && text[1] == ':' &&
        (text.GetLength() == 2 || text[2] == '\\' || text[2] == '/'))
        return true;
    const int slash = text.Find('/');
    CString host = slash < 0 ? text : text.Left(slash);
    // "\\server\share\a.mp4", "lessons\a.mp4". Only the host part is
    // looked at: a byte of a Chinese character in the path may read as "\".
    if (host.Find('\\') >= 0)
        return true;
    if (host.Left(1) == "[")
        return false;   // an IPv6 address
    const int colon = host.Find(':');
    if (colon >= 0)
        host = host.Left(colon);
    CString lower = host;
    lower.MakeLower();
    if (lower == "localhost")
        return false;
    if (host.Find('.') < 0)
        return true;   // "lessons/a.mp4", "lesson1"
    // "lesson1.mp4": a media file's name, not a host's.
    return slash < 0 && colon < 0 && CQuenlowApp::IsPlayableMediaKind(theApp.GetMediaKind(host));
}

} // namespace

STypedPath ReadTypedPath(const CString& typed)
{
    const CString text = Unquoted(typed);
    STypedPath result;
    if (IsFileAddress(text)) {
        if (!PathOfFileAddress(text, result.path)) {
            result.kind = ETypedPath::OtherComputer;
            result.path = text;
            return result;
        }
        // A NUL byte (from "%00") would end the name the system sees, and the
        // one shown, early: at a file that may well exist.
        if (result.path.view().find('\0') != std::string_view::npos) {
            result.kind = ETypedPath::Missing;
            result.path = text;
            return result;
        }
    } else if (text.Left(1) == "/") {
        result.path = text;
    } else if (text == "~" || text.Left(2) == "~/") {
        result.path = HomeFolder() + text.Mid(1);
    } else {
        if (!text.IsEmpty() && NamesNoHost(text)) {
            result.kind = ETypedPath::NotAnAddress;
            result.path = text;
        }
        return result;
    }
    result.kind = KindOfFile(result.path);
    return result;
}

CString TypedPathProblem(const STypedPath& typed)
{
    switch (typed.kind) {
    case ETypedPath::Missing:
        return "本地文件不存在：" + typed.path;
    case ETypedPath::Folder:
        return "这是一个文件夹，请输入其中的视频或音频文件：" + typed.path;
    case ETypedPath::NotMedia:
        return "不是视频或音频文件，不能播放：" + typed.path;
    case ETypedPath::OtherComputer:
        return "不能打开其他计算机上的文件，请输入本机文件的路径或网络地址：" + typed.path;
    case ETypedPath::NotAnAddress:
        return "既不是网络地址，也不是本机的文件：" + typed.path;
    case ETypedPath::NotLocal:
    case ETypedPath::Media:
        break;
    }
    return CString();
}

void TakeTypedMediaAsPlayList(const STypedPath& typed)
{
    CStringArray media;
    media.Add(typed.path);
    ReplacePlayList(media);
}
