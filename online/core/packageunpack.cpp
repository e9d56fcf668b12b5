#include "online/core/packageunpack.h"

#include <algorithm>
#include <string>

#include "lesson/core/lessonloader.h"
#include "online/core/zipreader.h"
#include "online/core/zipwriter.h"
#include "platform/file.h"

namespace {

// Closes whatever the open returned: a failed open leaves a null handle,
// which the writer's close refuses harmlessly.
void CloseArchive(SZipHandle* archive)
{
    if (ZipReaderIsHandle(archive))
        ZipReaderClose(archive);
    else
        ZipWriterClose(archive);
}

// Why an archive could not be opened: one that begins with the end record
// holds nothing; one that does not even begin as a zip archive (a local
// header) is none.
EUnpackResult OpenFailure(const CString& packagePath, int result)
{
    if (result == kZipTooManyMembers)
        return EUnpackResult::TooManyMembers;
    char bytes[4] = {};
    CFile file;
    const unsigned read = file.Open(packagePath, CFile::modeRead) ? file.Read(bytes, sizeof bytes) : 0;
    const std::string head(bytes, read);
    if (head == std::string("PK\x05\x06", 4))
        return EUnpackResult::Empty;
    return head == std::string("PK\x03\x04", 4) ? EUnpackResult::Truncated : EUnpackResult::NotZip;
}

} // namespace

EUnpackResult UnpackLessonPackage(const CString& packagePath, const CString& stagingLesson)
{
    DeleteFile(stagingLesson);
    if (!IsRegularFile(packagePath))
        return EUnpackResult::Missing;
    SZipHandle* archive = ZipReaderCreateBounded(packagePath.GetString(), 0, kZipFromName, kMaxPackageMembers);
    if (archive == nullptr)
        return OpenFailure(packagePath, ZipReaderLastResult());
    SZipItemInfo info{};
    if (ZipReaderGetItem(archive, -1, &info) != kZipOk || info.nIndex < 1) {
        CloseArchive(archive);
        return EUnpackResult::Empty;
    }
    const int count = info.nIndex;
    EUnpackResult result = EUnpackResult::NoLesson;
    int64_t stated = 0;
    for (int index = 0; index < count; ++index) {
        // A folder member would "extract" as a folder named like the lesson.
        if (ZipReaderGetItem(archive, index, &info) != kZipOk || (info.dwAttributes & kZipAttrDirectory))
            continue;
        stated += std::max<int64_t>(info.nUncompressedSize, 0);
        if (ZipReaderExtractToFile(archive, index, stagingLesson) != kZipOk) {
            // Past the layer's bounds the member was refused as a bomb;
            // within them its data were damaged.
            const bool tooLarge = info.nUncompressedSize > kZipMaxMemberBytes || stated > kZipMaxArchiveInflatedBytes;
            if (tooLarge || result != EUnpackResult::TooLarge)
                result = tooLarge ? EUnpackResult::TooLarge : EUnpackResult::BrokenMembers;
            continue;
        }
        // Only a lesson the loader takes, with something to follow, is one:
        // anything else would be stored and shown as an unreadable lesson.
        if (IsLessonWithSentences(stagingLesson)) {
            result = EUnpackResult::Unpacked;
            break;
        }
        DeleteFile(stagingLesson);
    }
    CloseArchive(archive);
    return result;
}
