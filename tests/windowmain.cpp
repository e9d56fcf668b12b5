// Test main of the window tests: starts the toolkit once, turns toolkit
// assertions into test failures and keeps every test away from the real
// desktop and profile.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "tests/appstateguard.h"
#include "tests/owndisplay.h"
#include "ui/onlinepage.h"
#include "tests/platform/alsatestconfig.h"
#include "tests/testsupport.h"
#include "tests/windowsupport.h"

namespace {

// Every test starts with no notice waiting in the application's message
// slot: notices wait there until they are shown, so one left by an earlier
// test would come before the test's own.
class EmptyMessageSlotAtStart : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { testsupport::TakeMessages(); }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str() << " "
                                          << msg.utf8_str();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new EmptyMessageSlotAtStart);

    testsupport::UseTemporaryHome();
    setenv("GDK_BACKEND", "x11", 1);

    // Listing the tests needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    const testsupport::COwnDisplay display;
    if (!display.Ready())
        return 2;
    if (!testsupport::StartGtk())
        fprintf(stderr, "GTK cannot open the display %s\n", getenv("DISPLAY") ? getenv("DISPLAY") : "(unset)");
    // Why the toolkit could not start goes to stderr.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        fprintf(stderr, "cannot start the toolkit (is there a display?)\n");
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    wxLog::EnableLogging(false);
    // ALSA's default device is a null sink for every test (a test that needs
    // another sets its own): nothing plays into the machine's speakers, and
    // whether the machine has a sound card changes no test's outcome.
    const testsupport::CAlsaTestConfig nullSound("pcm.!default { type null }\n");
    const int result = RUN_ALL_TESTS();
    // A test that opened an online page may leave the web engine loading:
    // the process waits for it before exiting, as the program does.
    const int code = EndOfProgram(result, std::chrono::seconds(60));
    wxEntryCleanup();
    return code;
}
