#include "lesson/core/speechrecording.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file.h"

namespace {

// The learner sees one short message for any failed start; why it failed
// goes to the log for whoever looks into it.
void LogRecordingFailure(const char* what, const CString& path, int error = 0)
{
    std::fprintf(stderr, "quenlow: recording into %s: %s%s%s\n", path.GetString(), what, error != 0 ? ": " : "",
                 error != 0 ? std::strerror(error) : "");
}

} // namespace

ERecordingStart StartRecordingFile(CWaveRecorder& recorder, std::unique_ptr<CWaveWriter>& writer,
                                   const CString& path)
{
    if (path.IsEmpty())
        return ERecordingStart::NoPath;
    // The recording before ends first: it writes its last buffer and its
    // header into its own file, never into the new one.
    recorder.Stop();
    writer.reset();
    // The new recording goes into a file of its own and takes the old one's
    // place only once the device records: a start that fails leaves the
    // learner's last recording whole.
    const CString fresh = path + ".new";
    errno = 0;
    try {
        writer = std::make_unique<CWaveWriter>(fresh.GetString(), kRecordingRate, kRecordingBits, kRecordingChannels);
    } catch (const WaveErrors::FileOperation&) {
        LogRecordingFailure("the file cannot be made", fresh, errno);
        return ERecordingStart::Failed;
    }
    ERecordingStart result = ERecordingStart::Started;
    if (!recorder.SetDataStore(writer.get())) {
        const bool noDevice = recorder.GetDeviceStatus() == EWaveOpenResult::NoDevice;
        result = noDevice ? ERecordingStart::NoMicrophone : ERecordingStart::Failed;
        LogRecordingFailure(noDevice ? "the system has no capture device"
                                     : "the capture device would not open in 44.1 kHz, 16-bit stereo",
                            path);
    } else if (!recorder.Start()) {
        result = ERecordingStart::Failed;
        LogRecordingFailure("the capture device would not start", path);
    } else if (!MoveFile(fresh, path)) {
        result = ERecordingStart::Failed;
        LogRecordingFailure("the new recording cannot replace the old one", path, errno);
    }
    if (result != ERecordingStart::Started) {
        recorder.Stop();
        writer.reset();
        DeleteFile(fresh);
    }
    return result;
}

bool FinishRecordingFile(CWaveRecorder& recorder, CWaveWriter* writer)
{
    recorder.Stop();
    return writer == nullptr || writer->Close();
}

const char* RecordingStartMessage(ERecordingStart result)
{
    switch (result) {
    case ERecordingStart::NoMicrophone: return "请接入话筒！";
    case ERecordingStart::Failed: return "录音失败！";
    case ERecordingStart::Started:
    case ERecordingStart::NoPath: break;
    }
    return "";
}
