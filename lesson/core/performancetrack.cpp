/*
 * Writes the performance track as one WAV file in the recording format. Parts are sorted by start
 * time, silence fills the gap up to each part's byte position, and then each recording's sample
 * bytes are copied. A copy is bounded by where the next part starts and by its own mostMs. A file
 * that cannot be opened, or whose format differs, adds no bytes.
 */
#include "lesson/core/performancetrack.h"

#include <algorithm>
#include <memory>

#include "lesson/core/speechrecording.h"
#include "lesson/core/wavereader.h"
#include "lesson/core/wavewriter.h"

namespace {

// Bytes per sample frame: every offset written stays a multiple of it.
constexpr int kBlockAlign = kRecordingBits / 8 * kRecordingChannels;

// The sample byte at which ms begins, on a whole sample frame.
int64_t ByteAt(int64_t ms)
{
    // Dividing by 1000 before multiplying lands on a whole frame; at a rate of 44100, 1500 ms
    // gives 66150 frames.
    return ms * kRecordingRate / 1000 * kBlockAlign;
}

void WriteSilence(CWaveWriter& writer, int64_t bytes)
{
    static const std::vector<char> zeros(64 * 1024, 0);
    while (bytes > 0) {
        int chunk = static_cast<int>(std::min<int64_t>(bytes, static_cast<int64_t>(zeros.size())));
        writer.Write(zeros.data(), &chunk);
        bytes -= chunk;
    }
}

// Copies at most `most` sample bytes (-1: all) of the recording at path;
// the bytes copied.
int64_t CopyRecording(CWaveWriter& writer, const CString& path, int64_t most)
{
    std::unique_ptr<CWaveReader> reader;
    try {
        reader = std::make_unique<CWaveReader>(path.GetString());
    } catch (...) {
        return 0;
    }
    int rate = 0;
    short bits = 0;
    short channels = 0;
    reader->GetFormat(&rate, &bits, &channels);
    if (rate != kRecordingRate || bits != kRecordingBits || channels != kRecordingChannels)
        return 0;
    std::vector<char> buffer(64 * 1024);
    int64_t copied = 0;
    while (most < 0 || copied < most) {
        int len = static_cast<int>(most < 0 ? buffer.size()
                                            : std::min<int64_t>(static_cast<int64_t>(buffer.size()), most - copied));
        reader->Read(buffer.data(), &len);
        if (len <= 0)
            break;
        // Drops a trailing partial frame so the output stays frame aligned.
        len -= len % kBlockAlign;
        writer.Write(buffer.data(), &len);
        copied += len;
    }
    return copied;
}

} // namespace

bool WritePerformanceTrack(const CString& path, std::vector<SPlacedRecording> parts)
{
    // stable_sort keeps parts with equal atMs in the order given.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const SPlacedRecording& a, const SPlacedRecording& b) { return a.atMs < b.atMs; });
    std::unique_ptr<CWaveWriter> writer;
    try {
        writer = std::make_unique<CWaveWriter>(path.GetString(), kRecordingRate, kRecordingBits, kRecordingChannels);
    } catch (...) {
        return false;
    }
    int64_t written = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const int64_t at = ByteAt(std::max(parts[i].atMs, 0));
        // A part placed before the bytes already written gets no silence and starts right after
        // its predecessor.
        if (at > written) {
            WriteSilence(*writer, at - written);
            written = at;
        }
        // -1: no bound, the whole recording (the last one of a lesson whose
        // last line runs to the media's end).
        int64_t most = i + 1 < parts.size() ? std::max<int64_t>(ByteAt(std::max(parts[i + 1].atMs, 0)) - written, 0) : -1;
        if (parts[i].mostMs >= 0)
            most = most < 0 ? ByteAt(parts[i].mostMs) : std::min(most, ByteAt(parts[i].mostMs));
        // A zero bound, such as a next part starting no later than written, skips the recording.
        if (most == 0)
            continue;
        written += CopyRecording(*writer, parts[i].path, most);
    }
    // Close's result is the function's result, so a failed finish reports false.
    return writer->Close();
}
