#include "platform/termination_signals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> Watched{SIGTERM, SIGHUP, SIGINT};
int s_fds[2] = {-1, -1};
std::array<struct sigaction, Watched.size()> s_previous{};

// Only async-signal-safe calls here: one write, errno kept for the code it interrupted.
void onSignal(int number) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(s_fds[1], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so that a handler never waits on a full socket: one byte pending is enough.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_fds) != 0) {
        s_fds[0] = s_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(s_fds[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on as if nothing happened.
    action.sa_flags = SA_RESTART;
    for (size_t k = 0; k < Watched.size(); ++k)
        ::sigaction(Watched[k], &action, &s_previous[k]);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier) return;
    for (size_t k = 0; k < Watched.size(); ++k)
        ::sigaction(Watched[k], &s_previous[k], nullptr);
    delete m_notifier;
    ::close(s_fds[0]);
    ::close(s_fds[1]);
    s_fds[0] = s_fds[1] = -1;
}

void TerminationSignals::readPending() {
    unsigned char bytes[16];
    for (;;) {
        const ssize_t n = ::read(s_fds[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        for (ssize_t k = 0; k < n; ++k)
            emit received(bytes[k]);
    }
}
