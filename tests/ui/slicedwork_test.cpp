// Work in slices at a window's idle time: steps run in order, each until it
// says it is finished, never inside the call that queues them; a slice ends
// at its time budget or when a step asks; a cancel drops the steps, also one
// made from inside a step, and work queued after it runs.
#include <chrono>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "ui/slicedwork.h"
#include "tests/windowsupport.h"

namespace {

using namespace std::chrono_literals;

class SlicedWorkTest : public testing::Test {
protected:
    void TearDown() override
    {
        m_frame->Destroy();
        testsupport::DrainEvents();
    }
    // One round of idle time: one slice.
    static void Idle() { wxTheApp->ProcessIdle(); }

    wxFrame* m_frame = new wxFrame(nullptr, wxID_ANY, "slices");
};

} // namespace

TEST_F(SlicedWorkTest, StepsRunInOrderAtIdleTimeUntilEachIsFinished)
{
    std::string log;
    CSlicedWork work(m_frame);
    int left = 3;
    work.Add([&] {
        log += "a";
        return --left == 0;
    });
    work.Add([&] {
        log += "b";
        return true;
    });
    EXPECT_EQ(log, "") << "nothing runs inside Add";
    EXPECT_TRUE(work.IsBusy());
    Idle();
    EXPECT_EQ(log, "aaab");
    EXPECT_FALSE(work.IsBusy());
}

TEST_F(SlicedWorkTest, ASliceEndsAtItsBudgetOrWhenAStepAsks)
{
    CSlicedWork work(m_frame);
    int runs = 0;
    work.Add([&] {
        ++runs;
        std::this_thread::sleep_for(CSlicedWork::kSliceBudget / 2 + 1ms);
        return runs == 4;
    });
    Idle();
    EXPECT_GE(runs, 1);
    EXPECT_LE(runs, 2) << "the second run passes the budget";
    while (work.IsBusy())
        Idle();
    EXPECT_EQ(runs, 4);

    int pieces = 0;
    work.Add([&] {
        ++pieces;
        work.EndSlice();
        return pieces == 3;
    });
    for (int expected = 1; expected <= 3; ++expected) {
        Idle();
        EXPECT_EQ(pieces, expected);
    }
    EXPECT_FALSE(work.IsBusy());
}

TEST_F(SlicedWorkTest, ACancelDropsTheStepsAndLaterWorkRuns)
{
    std::string log;
    CSlicedWork work(m_frame);
    work.Add([&] {
        log += "a";
        return true;
    });
    work.Cancel();
    EXPECT_FALSE(work.IsBusy());
    Idle();
    EXPECT_EQ(log, "");

    // A step that replaces the work: neither it nor the step after it runs
    // again, the new step does.
    work.Add([&] {
        log += "r";
        work.Cancel();
        work.Add([&] {
            log += "n";
            return true;
        });
        return false;
    });
    work.Add([&] {
        log += "x";
        return true;
    });
    Idle();
    Idle();
    EXPECT_EQ(log, "rn");
    EXPECT_FALSE(work.IsBusy());
}
