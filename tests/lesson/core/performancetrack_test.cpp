// The role play's voice track: recordings placed at their times, cut where
// the next begins or after their longest, silence between and for a file
// that cannot be read.
#include <gtest/gtest.h>

#include <string>

#include "lesson/core/performancetrack.h"
#include "lesson/core/wavewriter.h"
#include "tests/testsupport.h"

namespace {

constexpr size_t kBytesPerMs = 176;   // 176.4: whole frames of 4 bytes at 10 ms steps below

size_t Bytes(int ms)
{
    return static_cast<size_t>(ms) * 44'100 / 1000 * 4;
}

// A practice recording of ms milliseconds, every byte `fill`.
CString Recording(testsupport::TempFolder& folder, const char* name, int ms, char fill)
{
    const CString path = folder.ansi() + name;
    CWaveWriter writer(path.GetString(), 44'100, 16, 2);
    std::string samples(Bytes(ms), fill);
    int len = static_cast<int>(samples.size());
    writer.Write(samples.data(), &len);
    EXPECT_TRUE(writer.Close());
    return path;
}

} // namespace

TEST(PerformanceTrack, PlacesEachRecordingAtItsTimeCutByTheNext)
{
    testsupport::TempFolder folder;
    const CString a = Recording(folder, "0.wav", 200, 'a');
    const CString b = Recording(folder, "1.wav", 200, 'b');
    const CString c = Recording(folder, "2.wav", 100, 'c');
    folder.write("3.wav", "not a recording");
    const CString track = folder.ansi() + "performance.wav";
    ASSERT_TRUE(WritePerformanceTrack(track, {{300, -1, c},
                                              {0, -1, a},
                                              {100, 50, b},
                                              {500, -1, folder.ansi() + "3.wav"}}));
    const std::string file = testsupport::ReadBytes(folder.path() + "performance.wav");
    ASSERT_GE(file.size(), 44u);
    const std::string data = file.substr(44);
    const std::string expected = std::string(Bytes(100), 'a')    // cut where 1.wav begins
                                 + std::string(Bytes(50), 'b')   // its longest
                                 + std::string(Bytes(150), '\0') // silence until 2.wav
                                 + std::string(Bytes(100), 'c')  // whole
                                 + std::string(Bytes(100), '\0');// silence for the unreadable one
    EXPECT_EQ(data.size(), expected.size()) << data.size() / kBytesPerMs << " ms";
    EXPECT_TRUE(data == expected);
}

TEST(PerformanceTrack, AnUnwritableTrackIsReported)
{
    testsupport::TempFolder folder;
    EXPECT_FALSE(WritePerformanceTrack(folder.ansi() + "no/such/folder/performance.wav", {}));
}

// The last recording of a lesson whose last line runs to the media's end
// has no bound: it is whole in the track, alone or after another.
TEST(PerformanceTrack, TheLastRecordingWithoutABoundIsWhole)
{
    testsupport::TempFolder folder;
    const CString before = Recording(folder, "1.wav", 100, 'b');
    const CString last = Recording(folder, "7.wav", 300, 'z');
    struct SCase {
        const char* why;
        std::vector<SPlacedRecording> parts;
        std::string expected;
    };
    const SCase cases[] = {
        {"alone", {{400, -1, last}}, std::string(Bytes(400), '\0') + std::string(Bytes(300), 'z')},
        {"after another",
         {{100, 200, before}, {400, -1, last}},
         std::string(Bytes(100), '\0') + std::string(Bytes(100), 'b') + std::string(Bytes(200), '\0') +
             std::string(Bytes(300), 'z')},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(WritePerformanceTrack(folder.ansi() + "performance.wav", c.parts));
        const std::string file = testsupport::ReadBytes(folder.path() + "performance.wav");
        ASSERT_GE(file.size(), 44u);
        EXPECT_EQ(file.size() - 44, c.expected.size()) << (file.size() - 44) / kBytesPerMs << " ms";
        EXPECT_TRUE(file.compare(44, std::string::npos, c.expected) == 0);
    }
}
