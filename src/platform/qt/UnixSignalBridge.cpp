#include "platform/qt/UnixSignalBridge.h"

#include "platform/posix/TerminationSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stamplet {

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void writeSignalByte(int signalNumber) {
    // write may change errno under the code that was interrupted.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signalNumber);
    // Nothing else is safe here; if the pipe is full a shutdown is already pending.
    [[maybe_unused]] const auto written = write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

UnixSignalBridge::UnixSignalBridge(QObject* parent) : QObject(parent) {
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalBridge::onReadable);

    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kTerminationSignals)
        sigaction(signalNumber, &action, nullptr);
}

UnixSignalBridge::~UnixSignalBridge() {
    // The bridge goes when the program does: a request that comes after it finds the program
    // already ending in order (a session sends SIGTERM and then SIGHUP at logout), and must not
    // cut that short.
    for (int signalNumber : kTerminationSignals)
        std::signal(signalNumber, SIG_IGN);
    if (signalPipe[0] >= 0) {
        close(signalPipe[0]);
        close(signalPipe[1]);
        signalPipe[0] = signalPipe[1] = -1;
    }
}

void UnixSignalBridge::onReadable() {
    char byte = 0;
    while (read(signalPipe[0], &byte, 1) == 1)
        Q_EMIT terminationRequested(static_cast<unsigned char>(byte));
}

} // namespace stamplet
