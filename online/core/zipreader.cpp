/*
 * Opens a zip archive held in a file, a descriptor or a memory block and hands out a handle
 * through which members are counted, looked up and extracted. Creation wraps the bytes in an
 * SReadSource, gives it to the zip library through ZipStreamFunctions and walks the central
 * directory once into SReaderState::members, so later calls jump straight to an entry by index.
 * The library has a single current member, so calls that move it elsewhere first close a member
 * that a partial memory extraction left open. One inflate budget on the state is charged by every
 * extraction, and results go to a thread-local last result.
 */
#include "online/core/zipreader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <minizip/unzip.h>

#include "online/core/zipfields.h"
#include "online/core/zippaths.h"
#include "online/core/zipstream.h"
#include "platform/file.h"

namespace {

// Kept per thread, so callers on different threads each read back their own last result.
thread_local int t_lastResult = kZipOk;

// Stores code as this thread's last result and passes it through, so a caller can write return
// Record(...).
int Record(int code)
{
    t_lastResult = code;
    return code;
}

// Size of the chunk moved per library read when extracting to a file or a descriptor.
constexpr size_t kCopyBufferBytes = 16384;
// A directory can claim any number of members; each takes at least 46
// bytes, so a real one this long would be far larger than any package.
constexpr size_t kMaxMembers = 1000000;

// The bytes the zip library reads: a file descriptor from a start offset
// (read with pread, so the descriptor's own position never moves) or a
// memory block.
struct SReadSource {
    int fd = -1;
    // Offset of the archive's first byte in the file; position 0 of the library's view maps to it.
    int64_t start = 0;
    const unsigned char* memory = nullptr;
    // Bytes the library may see; position counts from 0 up to this.
    uint64_t length = 0;
    uint64_t position = 0;
    bool failed = false;

    // Clamps the request to what is left before length, so a read at or past the end returns 0.
    // Example: length 100, position 90, size 32 copies 10 bytes. A descriptor is read with pread
    // in a loop until size bytes arrive, end of file or an error; EINTR retries.
    uint64_t Read(void* buffer, uint64_t size)
    {
        if (position >= length)
            return 0;
        size = std::min(size, length - position);
        if (memory != nullptr) {
            std::memcpy(buffer, memory + position, size);
            position += size;
            return size;
        }
        uint64_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, size - done,
                                      static_cast<off_t>(start + static_cast<int64_t>(position + done)));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // End of file stops the read without marking failure; only a read error sets
                // failed.
                failed = n < 0;
                break;
            }
            done += static_cast<uint64_t>(n);
        }
        position += done;
        return done;
    }
    // A reader writes nothing.
    uint64_t Write(const void*, uint64_t) { return 0; }
    bool Failed() const { return failed; }
};

// What extraction needs to know of a member beyond its record.
struct SMemberFacts {
    // The general purpose bit flag and compression method from the directory entry, and the stated
    // uncompressed size.
    uint32_t flag = 0;
    uint32_t method = 0;
    uint64_t uncompressed = 0;
    // Bit 0 of the general purpose flag marks an encrypted member.
    bool IsEncrypted() const { return (flag & 1) != 0; }
};

// Everything behind a reader handle. It owns the library's archive and, when ownsFd is set, the
// descriptor, and releases both in its destructor.
struct SReaderState {
    SReadSource source;
    bool ownsFd = false;
    unzFile archive = nullptr;
    std::vector<unz64_file_pos> members;
    int openItem = -1;   // member open for memory extraction
    // cachedInfo is meaningful only while cachedIndex is not -1; it spares rereading the record
    // that was just read.
    SZipItemInfo cachedInfo{};
    int cachedIndex = -1;
    std::vector<char> buffer;   // copy buffer of file and descriptor extraction
    // Ends in '/' when set by CurrentFolder or ZipReaderSetBaseDir; stays empty if the current
    // folder could not be read.
    CString baseDir;
    uint64_t inflated = 0;      // bytes all extractions have inflated so far

    // Counts bytes inflated; false once the archive's budget is spent.
    bool Inflated(uint64_t bytes)
    {
        // The sum is checked after adding, so the chunk that crosses the budget is still counted
        // and the caller stops at it.
        inflated += bytes;
        return inflated <= static_cast<uint64_t>(kZipMaxArchiveInflatedBytes);
    }
    // Saturates at 0 once the budget is spent. Example: budget 64 MiB, 60 MiB inflated leaves 4
    // MiB; 70 MiB inflated leaves 0.
    uint64_t InflateBudgetLeft() const
    {
        const auto budget = static_cast<uint64_t>(kZipMaxArchiveInflatedBytes);
        return inflated >= budget ? 0 : budget - inflated;
    }

    // A member still open from a partial memory extraction is closed before the archive, and the
    // descriptor is closed last because the archive reads through it.
    ~SReaderState()
    {
        if (archive != nullptr) {
            if (openItem >= 0)
                unzCloseCurrentFile(archive);
            unzClose(archive);
        }
        if (ownsFd && source.fd >= 0)
            ::close(source.fd);
    }
    // Fits an int, since ListMembers stores at most kMaxMembers entries.
    int Count() const { return static_cast<int>(members.size()); }
};

// state is set only once the kind matches, so a writer's pImpl is never cast to reader state.
int CheckHandle(SZipHandle* handle, SReaderState*& state)
{
    if (handle == nullptr)
        return kZipBadArguments;
    if (handle->nKind != kZipReaderKind)
        return kZipWrongKind;
    state = static_cast<SReaderState*>(handle->pImpl);
    return state != nullptr ? kZipOk : kZipBadArguments;
}

// Reads the working folder into a PATH_MAX buffer, trims it at the terminator and appends '/', so
// a relative destination can be appended directly; getcwd failure gives an empty string.
CString CurrentFolder()
{
    std::string path(PATH_MAX, '\0');
    if (::getcwd(path.data(), path.size()) == nullptr)
        return CString();
    path.resize(std::strlen(path.c_str()));
    if (path.empty() || path.back() != '/')
        path += '/';
    return FromFsPath(path);
}

// Ends a partial memory extraction; openItem -1 means the next memory extraction of any index
// starts from the member's first byte.
void CloseOpenMember(SReaderState& state)
{
    if (state.openItem >= 0) {
        unzCloseCurrentFile(state.archive);
        state.openItem = -1;
    }
}

// Cuts a reported name to the record's field without splitting a character.
void CopyName(const std::string& name, bool utf8, char (&field)[260])
{
    // Example: a 300-byte UTF-8 name is cut to 259 bytes; while name[length] is a continuation
    // byte (10xxxxxx) length steps back, so the copy ends before the character that would be
    // split. Other names leave the cut to TruncateAtCharBoundary.
    size_t length = std::min(name.size(), sizeof(field) - 1);
    if (length < name.size()) {
        if (utf8) {
            while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
                --length;
        } else {
            length = static_cast<size_t>(TruncateAtCharBoundary(CString(name), static_cast<int>(length)).GetLength());
        }
    }
    std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

// Goes to a member and fills its record from the directory entry and the
// local header's extra field.
int ReadMember(SReaderState& state, int index, SZipItemInfo& info, SMemberFacts& facts)
{
    // Jumps to the directory position saved by ListMembers. The name buffer holds 65536 bytes and
    // a terminator, more than the 16-bit name length field can state, so the library never cuts a
    // name.
    unzFile archive = state.archive;
    if (unzGoToFilePos64(archive, &state.members[static_cast<size_t>(index)]) != UNZ_OK)
        return kZipCorrupt;
    unz_file_info64 entry{};
    std::vector<char> name(0x10000 + 1, '\0');
    if (unzGetCurrentFileInfo64(archive, &entry, name.data(), static_cast<uLong>(name.size() - 1), nullptr, 0, nullptr,
                                0) != UNZ_OK)
        return kZipCorrupt;
    // The raw open checks the local header against the directory without
    // starting decompression or decryption.
    if (unzOpenCurrentFile2(archive, nullptr, nullptr, 1) != UNZ_OK)
        return kZipCorrupt;
    // The local extra field is read while the member is open raw; a short read closes the member
    // before returning so it is never left open.
    std::string extra;
    const int extraSize = unzGetLocalExtrafield(archive, nullptr, 0);
    if (extraSize > 0) {
        extra.resize(static_cast<size_t>(extraSize));
        if (unzGetLocalExtrafield(archive, extra.data(), static_cast<unsigned>(extraSize)) != extraSize) {
            unzCloseCurrentFile(archive);
            return kZipReadFailed;
        }
    }
    // Closed again at once: reading a record never leaves a member open, so openItem stays as it
    // was.
    unzCloseCurrentFile(archive);

    // Bit 11 of the general purpose flag marks the name as UTF-8.
    const bool utf8 = (entry.flag & (1u << 11)) != 0;
    const std::string cleaned = CleanMemberName(name.data(), utf8);
    info = SZipItemInfo{};
    info.nIndex = index;
    CopyName(cleaned, utf8, info.szName);
    // A trailing '/' marks a folder name; it is passed with the host system, the high byte of
    // version made by, to derive the attribute bits.
    const bool folderName = !cleaned.empty() && cleaned.back() == '/';
    info.dwAttributes = AttributesFromExternal(static_cast<uint32_t>(entry.external_fa),
                                               static_cast<int>((entry.version >> 8) & 0xFF), folderName);
    info.nCompressedSize = static_cast<int64_t>(entry.compressed_size);
    info.nUncompressedSize = static_cast<int64_t>(entry.uncompressed_size);
    // The DOS time fills all three times; each time the extended timestamp field holds then
    // replaces its own.
    const uint64_t dosTime = FileTimeFromDos(static_cast<uint32_t>(entry.dosDate));
    info.ftModify = info.ftAccess = info.ftCreate = dosTime;
    const SZipUnixTimes times = ReadExtendedTimestamp(extra);
    if (times.hasModify)
        info.ftModify = FileTimeFromUnix(times.modify);
    if (times.hasAccess)
        info.ftAccess = FileTimeFromUnix(times.access);
    if (times.hasCreate)
        info.ftCreate = FileTimeFromUnix(times.create);

    // Kept apart from the record because only extraction needs them.
    facts.flag = static_cast<uint32_t>(entry.flag);
    facts.method = static_cast<uint32_t>(entry.compression_method);
    facts.uncompressed = entry.uncompressed_size;
    return kZipOk;
}

// A failed read clears the cache, so no stale record is served for that index later.
int ReadAndCache(SReaderState& state, int index, SZipItemInfo& info, SMemberFacts& facts)
{
    const int result = ReadMember(state, index, info, facts);
    if (result == kZipOk) {
        state.cachedInfo = info;
        state.cachedIndex = index;
    } else {
        state.cachedIndex = -1;
    }
    return result;
}

// Opens the current member for reading its data. Stored and deflated data
// only: the library would hand out other methods' bytes undecoded. The zip
// library is built without decryption, so an encrypted member cannot be read
// whatever the password.
int OpenMemberData(SReaderState& state, const SMemberFacts& facts)
{
    // Encryption is tested first, so an encrypted deflated member yields kZipPassword rather than
    // a data error. Method 0 is stored.
    if (facts.IsEncrypted())
        return kZipPassword;
    if (facts.method != 0 && facts.method != Z_DEFLATED)
        return kZipCorrupt;
    return unzOpenCurrentFile(state.archive) == UNZ_OK ? kZipOk : kZipCorrupt;
}

// Loops over partial writes and retries EINTR; a write of 0 bytes counts as failure so the loop
// cannot spin.
bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Copies the current member's data to a descriptor. A member stated larger
// than the bound is refused before anything is written, and the count while
// copying keeps the bound too. The library never gives more than the size
// the directory states, and the CRC at the end catches a directory that
// understates it.
int CopyMemberTo(SReaderState& state, const SMemberFacts& facts, int fd)
{
    // Refused before anything is written when the stated size exceeds the member bound or the
    // budget left. Example: 10 MiB of budget left and a member stating 12 MiB gives kZipFlation
    // with the descriptor untouched.
    if (facts.uncompressed > static_cast<uint64_t>(kZipMaxMemberBytes) || facts.uncompressed > state.InflateBudgetLeft())
        return kZipFlation;
    int result = OpenMemberData(state, facts);
    if (result != kZipOk)
        return result;
    // Allocated once per state and reused by later extractions.
    if (state.buffer.empty())
        state.buffer.resize(kCopyBufferBytes);
    uint64_t total = 0;
    for (;;) {
        const int n = unzReadCurrentFile(state.archive, state.buffer.data(), static_cast<unsigned>(state.buffer.size()));
        if (n < 0) {
            result = kZipFlation;
            break;
        }
        // 0 without end of member means the compressed data stopped before the stated size.
        if (n == 0) {
            if (unzeof(state.archive) != 1)
                result = kZipFlation;   // the data ended before the stated size
            break;
        }
        total += static_cast<uint64_t>(n);
        // Each chunk is checked against both the member bound and the archive budget before it is
        // written.
        if (total > static_cast<uint64_t>(kZipMaxMemberBytes) || !state.Inflated(static_cast<uint64_t>(n))) {
            result = kZipFlation;
            break;
        }
        if (!WriteAll(fd, state.buffer.data(), static_cast<size_t>(n))) {
            result = kZipWriteFailed;
            break;
        }
    }
    // The member is always closed; a CRC mismatch replaces only a success, so an earlier error
    // code is kept.
    const int closed = unzCloseCurrentFile(state.archive);
    if (result == kZipOk && closed == UNZ_CRCERROR)
        result = kZipFlation;
    return result;
}

// The destination is resolved against baseDir; an empty result is treated as bad arguments. A
// folder member only makes folders.
int ExtractToName(SReaderState& state, const SZipItemInfo& info, const SMemberFacts& facts, const char* destination)
{
    if (destination == nullptr)
        return kZipBadArguments;
    const CString path = ResolveDestination(state.baseDir, destination);
    if (path.IsEmpty())
        return kZipBadArguments;
    if (info.dwAttributes & kZipAttrDirectory)
        return CreateFolders(path) ? kZipOk : kZipNoFile;
    // slash > 0 skips making parents for a path directly under the root, such as "/x".
    const int slash = path.ReverseFind('/');
    if (slash > 0 && !CreateFolders(path.Left(slash)))
        return kZipNoFile;
    const int fd = CreateFileAnew(path);
    if (fd < 0)
        return kZipNoFile;
    int result = CopyMemberTo(state, facts, fd);
    if (result == kZipOk) {
        // Times are set after all data is written, so no later write changes the modification
        // time.
        const struct timespec times[2] = {TimespecFromFileTime(info.ftAccess), TimespecFromFileTime(info.ftModify)};
        ::futimens(fd, times);
    }
    // A close error counts as a write failure only when nothing failed earlier.
    if (::close(fd) != 0 && result == kZipOk)
        result = kZipWriteFailed;
    // Any failure removes the partly written file.
    if (result != kZipOk)
        ::unlink(ToFsPath(path).c_str());
    return result;
}

// Keeps a member open across calls: the same index continues where the last call stopped. Another
// index closes the open member, rereads the record, refuses once the archive budget is spent and
// opens the new member.
int ExtractPart(SReaderState& state, int index, void* destination, size_t length)
{
    if (destination == nullptr || length == 0)
        return kZipBadArguments;
    if (state.openItem != index) {
        CloseOpenMember(state);
        SZipItemInfo info{};
        SMemberFacts facts;
        int result = ReadAndCache(state, index, info, facts);
        if (result == kZipOk && state.InflateBudgetLeft() == 0)
            result = kZipFlation;
        if (result == kZipOk)
            result = OpenMemberData(state, facts);
        if (result != kZipOk)
            return result;
        state.openItem = index;
    }
    auto* out = static_cast<char*>(destination);
    size_t done = 0;
    int last = 0;
    while (done < length) {
        // At most 1 GiB per library call, since the library takes an unsigned count.
        const size_t ask = std::min<size_t>(length - done, 1u << 30);
        last = unzReadCurrentFile(state.archive, out + done, static_cast<unsigned>(ask));
        if (last <= 0)
            break;
        done += static_cast<size_t>(last);
        if (!state.Inflated(static_cast<uint64_t>(last))) {
            last = -1;
            break;
        }
    }
    // A data error or a spent budget closes the member, so a retry with this index starts from the
    // beginning.
    if (last < 0) {
        CloseOpenMember(state);
        return kZipFlation;
    }
    // At the member's end the member is closed and its CRC checked; kZipOk may come with fewer
    // bytes than length. Example: a 100-byte member read with length 64 gives kZipMoreData with 64
    // bytes, then kZipOk with the last 36.
    if (unzeof(state.archive) == 1) {
        const int closed = unzCloseCurrentFile(state.archive);
        state.openItem = -1;
        return closed == UNZ_CRCERROR ? kZipFlation : kZipOk;
    }
    // The buffer is full and data remains, so the member stays open for the next call.
    if (done == length)
        return kZipMoreData;
    CloseOpenMember(state);   // nothing more came before the stated end
    return kZipFlation;
}

// Lists where each member's directory entry is, for random access by index.
// An archive that states more than maxMembers, or holds more, is refused
// without walking its directory further.
// Walks the directory into state.members: kZipOk, kZipTooManyMembers when it
// states or holds more than maxMembers entries, kZipNoFile when it cannot be
// read.
int ListMembers(SReaderState& state, size_t maxMembers)
{
    unz_global_info64 global{};
    if (unzGetGlobalInfo64(state.archive, &global) != UNZ_OK)
        return kZipNoFile;
    // An empty archive lists no members and is accepted.
    if (global.number_entry == 0)
        return kZipOk;
    // The stated count is checked first, so a large claim is refused before any entry is walked;
    // 0xFFFF goes on to the walk, as the note below explains.
    if (global.number_entry > maxMembers && global.number_entry != 0xFFFF)
        return kZipTooManyMembers;
    int result = unzGoToFirstFile(state.archive);
    while (result == UNZ_OK) {
        // Checked before storing, so at most maxMembers positions are ever kept.
        if (state.members.size() >= maxMembers)
            return kZipTooManyMembers;
        unz64_file_pos pos{};
        if (unzGetFilePos64(state.archive, &pos) != UNZ_OK)
            return kZipNoFile;
        state.members.push_back(pos);
        result = unzGoToNextFile(state.archive);
    }
    if (result == UNZ_END_OF_LIST_OF_FILE)
        return kZipOk;
    // A count of 0xFFFF may stand for "more than the field holds"; the walk
    // then ends at the first entry that is no directory entry.
    if (global.number_entry == 0xFFFF && state.members.size() >= std::min<size_t>(0xFFFF, maxMembers))
        return kZipOk;
    // Any other library error while walking the directory.
    return kZipNoFile;
}

// Case-sensitive compares bytes exactly. For UTF-8 names only ASCII A–Z fold to lower case and all
// other bytes must match exactly; the loop ends true only when both strings end together. Other
// names use CompareNoCase.
bool NamesMatch(const char* stored, const char* wanted, bool ignoreCase, bool utf8)
{
    if (!ignoreCase)
        return std::strcmp(stored, wanted) == 0;
    if (!utf8)
        return CString(stored).CompareNoCase(wanted) == 0;
    for (;; ++stored, ++wanted) {
        const auto a = static_cast<unsigned char>(*stored);
        const auto b = static_cast<unsigned char>(*wanted);
        const auto lowerA = (a >= 'A' && a <= 'Z') ? a + 32 : a;
        const auto lowerB = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        if (lowerA != lowerB)
            return false;
        if (a == 0)
            return true;
    }
}

} // namespace

// Opens with the default member bound kMaxMembers.
SZipHandle* ZipReaderCreate(const void* source, size_t length, int kind, const char* /*password*/)
{
    return ZipReaderCreateBounded(source, length, kind, kMaxMembers);
}

// The state is owned by a unique_ptr until the handle takes it, so every early return destroys it
// and closes any descriptor it already owns.
SZipHandle* ZipReaderCreateBounded(const void* source, size_t length, int kind, size_t maxMembers)
{
    auto state = std::make_unique<SReaderState>();
    state->baseDir = CurrentFolder();
    SReadSource& input = state->source;
    if (kind == kZipFromHandle) {
        if (source == nullptr || *static_cast<const int*>(source) < 0) {
            Record(kZipBadArguments);
            return nullptr;
        }
        const int fd = *static_cast<const int*>(source);
        // The current position becomes the archive start and proves the descriptor seekable; only
        // a regular file is accepted because length comes from its size.
        const off_t start = ::lseek(fd, 0, SEEK_CUR);
        struct stat st;
        if (start < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Record(kZipUnseekable);
            return nullptr;
        }
        // The duplicate lets the caller close its own descriptor; pread leaves the shared file
        // position untouched.
        input.fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (input.fd < 0) {
            Record(kZipNoDuplicate);
            return nullptr;
        }
        state->ownsFd = true;
        input.start = start;
        // Example: a 1000-byte file at position 200 gives 800 bytes; a position past the end gives
        // 0.
        input.length = st.st_size > start ? static_cast<uint64_t>(st.st_size - start) : 0;
    } else if (kind == kZipFromName) {
        if (source == nullptr) {
            Record(kZipBadArguments);
            return nullptr;
        }
        // O_NONBLOCK: a FIFO given as the name must not block the open.
        input.fd = ::open(ToFsPath(static_cast<const char*>(source)).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (input.fd < 0) {
            Record(kZipNoFile);
            return nullptr;
        }
        state->ownsFd = true;
        struct stat st;
        // ownsFd is already set, so the state's destructor closes the descriptor of a folder, FIFO
        // or other non-regular file refused here.
        if (::fstat(input.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            Record(kZipNoFile);
            return nullptr;
        }
        input.length = static_cast<uint64_t>(st.st_size);
    } else if (kind == kZipFromMemory) {
        if (source == nullptr || length == 0) {
            Record(kZipBadArguments);
            return nullptr;
        }
        input.memory = static_cast<const unsigned char*>(source);
        input.length = length;
    } else {
        Record(kZipBadArguments);
        return nullptr;
    }

    // The stream functions carry a pointer to state->source, which keeps its address when the
    // state passes to the handle.
    zlib_filefunc64_def functions = ZipStreamFunctions(&state->source);
    state->archive = unzOpen2_64("", &functions);
    // maxMembers is clamped to kMaxMembers, so a bounded open can only tighten the limit.
    const int listed = state->archive == nullptr ? kZipNoFile : ListMembers(*state, std::min(maxMembers, kMaxMembers));
    if (listed != kZipOk) {
        Record(listed);
        return nullptr;
    }
    auto* handle = new SZipHandle{kZipReaderKind, state.release()};
    Record(kZipOk);
    return handle;
}

SZipHandle* ZipReaderOpenHandle(int fd, const char* password)
{
    return ZipReaderCreate(&fd, 0, kZipFromHandle, password);
}

SZipHandle* ZipReaderOpenFile(const char* path, const char* password)
{
    return ZipReaderCreate(path, 0, kZipFromName, password);
}

SZipHandle* ZipReaderOpenMemory(const void* data, size_t length, const char* password)
{
    return ZipReaderCreate(data, length, kZipFromMemory, password);
}

// info is cleared first, so a failing call leaves zeros behind.
int ZipReaderGetItem(SZipHandle* handle, int index, SZipItemInfo* info)
{
    if (info != nullptr)
        *info = SZipItemInfo{};
    SReaderState* state = nullptr;
    int result = CheckHandle(handle, state);
    if (result != kZipOk)
        return Record(result);
    if (info == nullptr || index < -1 || index >= state->Count())
        return Record(kZipBadArguments);
    // Closing here abandons a partial memory extraction: a later memory extraction of that member
    // starts again from its first byte.
    CloseOpenMember(*state);
    if (index == -1) {
        info->nIndex = state->Count();
        return Record(kZipOk);
    }
    if (index == state->cachedIndex) {
        *info = state->cachedInfo;
        return Record(kZipOk);
    }
    SMemberFacts facts;
    return Record(ReadAndCache(*state, index, *info, facts));
}

// Compares against the name as stored in the directory, not the cleaned szName, and returns the
// first match. A directory entry that cannot be read stops the scan with kZipCorrupt.
int ZipReaderFindItem(SZipHandle* handle, const char* name, bool ignoreCase, int* index, SZipItemInfo* info)
{
    if (index != nullptr)
        *index = -1;
    if (info != nullptr) {
        *info = SZipItemInfo{};
        info->nIndex = -1;
    }
    SReaderState* state = nullptr;
    int result = CheckHandle(handle, state);
    if (result != kZipOk)
        return Record(result);
    if (name == nullptr)
        return Record(kZipBadArguments);
    CloseOpenMember(*state);
    std::vector<char> stored(0x10000 + 1, '\0');
    for (int i = 0; i < state->Count(); ++i) {
        unz_file_info64 entry{};
        if (unzGoToFilePos64(state->archive, &state->members[static_cast<size_t>(i)]) != UNZ_OK ||
            unzGetCurrentFileInfo64(state->archive, &entry, stored.data(), static_cast<uLong>(stored.size() - 1),
                                    nullptr, 0, nullptr, 0) != UNZ_OK)
            return Record(kZipCorrupt);
        if (!NamesMatch(stored.data(), name, ignoreCase, (entry.flag & (1u << 11)) != 0))
            continue;
        if (index != nullptr)
            *index = i;
        // The full record is read only when info is wanted; otherwise result is still kZipOk from
        // CheckHandle.
        if (info != nullptr) {
            SMemberFacts facts;
            result = ReadAndCache(*state, i, *info, facts);
        }
        return Record(result);
    }
    return Record(kZipNotFound);
}

int ZipReaderExtract(SZipHandle* handle, int index, void* destination, size_t length, int kind)
{
    SReaderState* state = nullptr;
    int result = CheckHandle(handle, state);
    if (result != kZipOk)
        return Record(result);
    if (index < 0 || index >= state->Count())
        return Record(kZipBadArguments);
    // Memory extraction goes first without closing the open member, so a follow-up call with the
    // same index continues.
    if (kind == kZipFromMemory)
        return Record(ExtractPart(*state, index, destination, length));
    if (kind != kZipFromHandle && kind != kZipFromName)
        return Record(kZipBadArguments);
    CloseOpenMember(*state);
    SZipItemInfo info{};
    SMemberFacts facts;
    result = ReadAndCache(*state, index, info, facts);
    if (result != kZipOk)
        return Record(result);
    if (kind == kZipFromName)
        return Record(ExtractToName(*state, info, facts, static_cast<const char*>(destination)));
    // The descriptor is checked only after the record was read; a folder member writes nothing to
    // it.
    if (destination == nullptr || *static_cast<const int*>(destination) < 0)
        return Record(kZipBadArguments);
    if (info.dwAttributes & kZipAttrDirectory)
        return Record(kZipOk);
    return Record(CopyMemberTo(*state, facts, *static_cast<const int*>(destination)));
}

int ZipReaderExtractToHandle(SZipHandle* handle, int index, int fd)
{
    return ZipReaderExtract(handle, index, &fd, 0, kZipFromHandle);
}

int ZipReaderExtractToFile(SZipHandle* handle, int index, const char* path)
{
    return ZipReaderExtract(handle, index, const_cast<char*>(path), 0, kZipFromName);
}

int ZipReaderExtractToMemory(SZipHandle* handle, int index, void* buffer, size_t length)
{
    return ZipReaderExtract(handle, index, buffer, length, kZipFromMemory);
}

int ZipReaderSetBaseDir(SZipHandle* handle, const char* folder)
{
    SReaderState* state = nullptr;
    const int result = CheckHandle(handle, state);
    if (result != kZipOk)
        return Record(result);
    // An empty folder is refused, which also keeps the last-character index below valid.
    if (folder == nullptr || *folder == '\0')
        return Record(kZipBadArguments);
    state->baseDir = folder;
    if (state->baseDir[state->baseDir.GetLength() - 1] != '/')
        state->baseDir += '/';
    return Record(kZipOk);
}

// Deleting the state closes any open member, the library's archive and the owned descriptor.
int ZipReaderClose(SZipHandle* handle)
{
    SReaderState* state = nullptr;
    const int result = CheckHandle(handle, state);
    if (result != kZipOk)
        return Record(result);
    delete state;
    delete handle;
    return Record(kZipOk);
}

bool ZipReaderIsHandle(const SZipHandle* handle) { return handle != nullptr && handle->nKind == kZipReaderKind; }

int ZipReaderLastResult() { return t_lastResult; }

// true keeps the password row, since a reader can report kZipPassword.
unsigned ZipResultText(int code, char* buffer, unsigned size)
{
    return CopyZipResultText(ZipResultTextOf(code == kZipLastResult ? t_lastResult : code, true), buffer, size);
}
