#include "tests/owndisplay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Long enough for a server to start on a loaded two-core machine; a server
// that is up answers at once.
constexpr int kServerStartMs = 30 * 1000;

// Reads the display number the server writes once it accepts clients.
std::string ReadDisplayNumber(int fd)
{
    std::string number;
    pollfd waiting{fd, POLLIN, 0};
    while (poll(&waiting, 1, kServerStartMs) == 1) {
        char c;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    return number;
}

} // namespace

COwnDisplay::COwnDisplay()
{
    const char* asked = getenv("QUENLOW_TEST_OWN_DISPLAY");
    if (asked == nullptr || strcmp(asked, "1") != 0)
        return;
    m_ready = false;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        perror("own display: pipe");
        return;
    }
    const pid_t parent = getpid();
    m_server = fork();
    if (m_server == 0) {
        // The server goes with the test program, however the program ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        // The write end is the one descriptor the server keeps.
        fcntl(pipeFds[1], F_SETFD, 0);
        const std::string fd = std::to_string(pipeFds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        // -noreset: by default the server resets once its last client has
        // gone, and refuses a client that connects meanwhile (a test opening
        // the display just after another closed it, on a busy machine).
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset",
               nullptr);
        _exit(127);
    }
    close(pipeFds[1]);
    if (m_server < 0) {
        perror("own display: fork");
        close(pipeFds[0]);
        return;
    }
    const std::string number = ReadDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty()) {
        fprintf(stderr, "own display: Xvfb gave no display number within %d ms\n", kServerStartMs);
        return;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    // The programs a test starts show their windows on the test's server.
    unsetenv("QUENLOW_TEST_OWN_DISPLAY");
    // The server takes every local client; a cookie file of another server
    // would only be offered to it for nothing.
    unsetenv("XAUTHORITY");
    m_ready = true;
}

COwnDisplay::~COwnDisplay()
{
    if (m_server <= 0)
        return;
    kill(m_server, SIGTERM);
    waitpid(m_server, nullptr, 0);
}

} // namespace testsupport
