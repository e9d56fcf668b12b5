// The lesson view: loading a 3000-sentence lesson database into a ready view
// (model, text, format and the positions pass), and one tick of the follow
// timer against a stand-in player, both when the sentence stays and when it
// moves on. Starts the toolkit, so it runs under a display (Xvfb).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include "bench/settleview.h"
#include "lesson/quenlowview.h"
#include "platform/codepage.h"
#include "platform/sqlitedb.h"
#include "core/quenlow.h"

namespace fs = std::filesystem;

namespace {

// Each sentence i starts at i*2000 ms and ends 1800 ms later, so 200 ms separate sentences; for
// example, sentence 1500 runs from 3,000,000 to 3,001,800 ms.
constexpr int kSentences = 3000;

// A lesson database of kSentences bilingual sentences in a temporary folder.
class LessonFile {
public:
    LessonFile()
    {
        // mkdtemp rewrites the six trailing X characters in place, so it needs the writable buffer
        // that pattern.data() gives.
        std::string pattern = (fs::temp_directory_path() / "quenlow-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary folder");
        // m_dir keeps its trailing slash so that file names can be appended to it. The database
        // path is passed through Utf8BytesToAnsi because the view and CSqliteDb are given CString
        // paths.
        m_dir = pattern + "/";
        m_path = Utf8BytesToAnsi(m_dir + "lesson.script");
        CSqliteDb db;
        // A failure to open the file, create the table or begin the transaction throws, so main
        // never reaches the benchmarks with a half-made lesson.
        if (!db.Open(m_path, CSqliteDb::ReadWriteCreate) ||
            !db.Exec("create table tablename (linecnt varchar(20), starttime varchar(20), endtime varchar(20), "
                     "fgnstartpos varchar(20), fgntxtlen varchar(20), chnstartpos varchar(20), "
                     "chntxtlen varchar(20), fgntxt varchar(1000), chntxt varchar(1000));") ||
            !db.Begin())
            throw std::runtime_error("cannot write the lesson database");
        // All 3000 inserts go into the one transaction begun above and are written together at
        // Commit.
        for (int i = 0; i < kSentences; ++i) {
            CString english;
            english.Format("Sentence %d of the lesson, with the *usual* length of a spoken line.\n", i);
            CString chinese;
            chinese.Format("这是课文的第%d句，长度和普通的一句话差不多。", i);
            // The four position and length columns start at 0. The view's positions pass fills
            // fgnstartpos, and BM_LoadLessonIntoView checks that pass by requiring a nonzero value
            // for the last sentence.
            db.Exec("insert into tablename values (?, ?, ?, ?, ?, ?, ?, ?, ?);",
                    {i, i * 2000, i * 2000 + 1800, 0, 0, 0, 0, english, chinese});
        }
        db.Commit();
    }
    // remove_all is given an error_code so that it reports failure there instead of throwing from
    // a destructor.
    ~LessonFile()
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    // Copying is deleted because two copies would both remove the same folder.
    LessonFile(const LessonFile&) = delete;
    LessonFile& operator=(const LessonFile&) = delete;

    const CString& path() const { return m_path; }

private:
    std::string m_dir;
    CString m_path;
};

// A shown frame with a lesson view in it.
class ViewHost {
public:
    ViewHost()
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(900, 600));
        m_view = new CQuenlowView;
        m_view->Create(m_frame, 501);
        m_view->OnInitialUpdate();
        m_view->Show();
        m_frame->Show();
        m_view->SetSize(m_frame->GetClientSize());
        m_view->Layout();
        // The view asks these hooks for the player's time, so a benchmark moves playback just by
        // setting m_time; seeks are ignored.
        m_view->m_getPlayerTime = [this] { return m_time; };
        m_view->m_seekPlayer = [](int64_t) {};
        // These settings go into the global theApp and stay set after the host is gone.
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        theApp.m_clrBackground = RGB(255, 255, 255);
        theApp.m_strPlayState = "OnPlay";
        theApp.m_strPlaybackStarted = "true";
        theApp.m_bScriptLoaded = 1;
        theApp.m_strSkipBlank = "true";
        theApp.m_nBlankThreshold = 3000;
        theApp.m_strShowChinese = "true";
        theApp.m_strTextLayout = "script";
    }
    ~ViewHost() { m_frame->Destroy(); }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    // The steps run in order. LoadSubtitleFile starts the read. SettleView waits for the worker
    // and the idle-time text. The positions timer is then fired by hand instead of waiting for it.
    // Settling again makes the positions part of the measured load.
    void Load(const CString& path)
    {
        theApp.m_strScriptPath = path;
        m_view->LoadSubtitleFile();
        benchfiles::SettleView(*m_view);
        m_view->OnTimer(CQuenlowView::kTimerTextPositions);
        benchfiles::SettleView(*m_view);
    }

    CQuenlowView* m_view = nullptr;
    int64_t m_time = 0;

private:
    wxFrame* m_frame = nullptr;
};

// main sets this only while its LessonFile lives, around RunSpecifiedBenchmarks, and the
// benchmarks read it without a check.
LessonFile* g_lesson = nullptr;

void BM_LoadLessonIntoView(benchmark::State& state)
{
    ViewHost host;
    // Each iteration loads the same file into the same view again.
    for (auto _ : state) {
        host.Load(g_lesson->path());
        benchmark::DoNotOptimize(theApp.m_arrSentenceTiming[kSentences - 1].fgnstartpos);
    }
    // The result is checked once, after timing: the count must be 3000 and the positions pass must
    // have given the last sentence a start.
    if (theApp.m_nSentenceCount != kSentences || theApp.m_arrSentenceTiming[kSentences - 1].fgnstartpos == 0)
        state.SkipWithError("the lesson did not load whole");
}
BENCHMARK(BM_LoadLessonIntoView)->Unit(benchmark::kMillisecond);

// The usual tick: the sentence in the middle of the lesson is still playing.
void BM_FollowTickSameSentence(benchmark::State& state)
{
    ViewHost host;
    host.Load(g_lesson->path());
    host.m_view->StartFollowing();
    // 1500 * 2000 + 500 = 3,000,500 ms, which is 500 ms into sentence 1500. The untimed tick
    // before the loop moves the view there, so every timed tick finds the same sentence.
    host.m_time = (kSentences / 2) * 2000 + 500;
    host.m_view->OnTimer(CQuenlowView::kFollowTimer);
    for (auto _ : state)
        host.m_view->OnTimer(CQuenlowView::kFollowTimer);
    if (theApp.m_nCurrentSentence != kSentences / 2)
        state.SkipWithError("the follow step found the wrong sentence");
}
BENCHMARK(BM_FollowTickSameSentence)->Unit(benchmark::kMicrosecond);

// A tick that moves on to the next sentence: selection, scrolling and caption.
void BM_FollowTickNextSentence(benchmark::State& state)
{
    ViewHost host;
    host.Load(g_lesson->path());
    host.m_view->StartFollowing();
    // Each tick lands 100 ms into the sentence after the previous one. The sentence number wraps
    // from 2999 back to 1, so every tick moves the view on.
    int sentence = 1;
    for (auto _ : state) {
        host.m_time = sentence * 2000 + 100;
        host.m_view->OnTimer(CQuenlowView::kFollowTimer);
        sentence = sentence + 1 < kSentences ? sentence + 1 : 1;
    }
}
BENCHMARK(BM_FollowTickNextSentence)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // This forces GTK onto X11 so that it uses the Xvfb display.
    setenv("GDK_BACKEND", "x11", 1);
    // The application object must exist before wxEntryStart. Exit code 2 tells a missing display
    // apart from bad arguments, which return 1.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 2;
    }
    wxLog::EnableLogging(false);
    {
        // The inner scope removes the lesson folder before the toolkit is cleaned up, and g_lesson
        // is cleared before the object dies.
        LessonFile lesson;
        g_lesson = &lesson;
        benchmark::RunSpecifiedBenchmarks();
        g_lesson = nullptr;
    }
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
