// Marking a large lesson: a 10,000-sentence lesson database whose word table
// lists every occurrence of its words, marked with a 50,000-word new-word
// book (标记单词), and the same book marked as a word list (词库中的单词).
// Each measured run is one command from a text without marks, as the learner
// gives it. Starts the toolkit, so it runs under a display (Xvfb).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/largelesson.h"
#include "bench/settleview.h"
#include "lesson/quenlowview.h"
#include "platform/codepage.h"
#include "platform/sqlitedb.h"
#include "core/quenlow.h"

namespace fs = std::filesystem;

namespace {

using largelesson::MarkingFiles;

MarkingFiles* g_files = nullptr;

// A shown frame with the lesson loaded into a lesson view.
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
        m_view->m_getPlayerTime = [] { return int64_t{0}; };
        m_view->m_seekPlayer = [](int64_t) {};
        theApp.m_strFontName = "Arial";
        theApp.m_nFontSize = 16;
        theApp.m_strPlayState = "OnPlay";
        theApp.m_strPlaybackStarted = "true";
        theApp.m_bScriptLoaded = 1;
        theApp.m_strTextLayout = "script";
        theApp.m_strDocumentLoaded = "true";
        theApp.m_strWordBookPath = g_files->book();
        theApp.m_strScriptPath = g_files->lesson();
        m_view->LoadSubtitleFile();
        benchfiles::SettleView(*m_view);
        m_view->OnTimer(CQuenlowView::kTimerTextPositions);
        benchfiles::SettleView(*m_view);
    }
    ~ViewHost() { m_frame->Destroy(); }
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    CQuenlowView* m_view = nullptr;

private:
    wxFrame* m_frame = nullptr;
};

// 标记单词 switched on (and off again, unmeasured).
void BM_MarkBookWords(benchmark::State& state)
{
    ViewHost host;
    size_t marks = 0;
    for (auto _ : state) {
        host.m_view->MarkWords();
        benchfiles::SettleView(*host.m_view);
        state.PauseTiming();
        marks = host.m_view->m_marks.size();
        host.m_view->MarkWords();
        state.ResumeTiming();
    }
    state.counters["marks"] = static_cast<double>(marks);
    if (marks == 0)
        state.SkipWithError("nothing was marked");
}
BENCHMARK(BM_MarkBookWords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The new-word book marked as a word list, wherever its words occur.
void BM_MarkBookAsWordList(benchmark::State& state)
{
    ViewHost host;
    for (auto _ : state) {
        host.m_view->ToggleMarkList("MYWORD");
        state.PauseTiming();
        host.m_view->ToggleMarkList("MYWORD");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MarkBookAsWordList)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setenv("GDK_BACKEND", "x11", 1);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 2;
    }
    wxLog::EnableLogging(false);
    {
        MarkingFiles files;
        g_files = &files;
        benchmark::RunSpecifiedBenchmarks();
        g_files = nullptr;
    }
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
