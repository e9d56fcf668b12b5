// A test program's own X server. The media tests click with the real
// pointer, take the keyboard focus and read the picture off the screen; each
// program on an X server of its own can do so while another runs beside it,
// so the media group need not run one program at a time.
#pragma once

#include <sys/types.h>

namespace testsupport {

// Starts an Xvfb of its own and points DISPLAY at it when the environment
// asks for one (QUENLOW_TEST_OWN_DISPLAY=1; scripts/runtests sets it for
// the media group). The server ends with the object, or with the program
// if the program dies first. Without the variable, nothing is started.
class COwnDisplay {
public:
    COwnDisplay();
    ~COwnDisplay();
    COwnDisplay(const COwnDisplay&) = delete;
    COwnDisplay& operator=(const COwnDisplay&) = delete;
    // False only when a server was asked for and could not be started (the
    // cause went to stderr).
    bool Ready() const { return m_ready; }

private:
    pid_t m_server = -1;
    bool m_ready = true;
};

} // namespace testsupport
