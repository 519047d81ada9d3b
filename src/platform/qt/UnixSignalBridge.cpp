/*
 * Carries termination signals from the asynchronous handler to the Qt event loop. writeSignalByte
 * puts the signal number into a socket pair, the notifier sees the other end become readable, and
 * onReadable emits terminationRequested for each byte. The pair is global because a signal handler
 * receives no object, so only one bridge may exist at a time.
 */
#include "platform/qt/UnixSignalBridge.h"

#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace stamplet {

namespace {

int signalPipe[2] = {-1, -1};
constexpr std::array<int, 3> handledSignals = {SIGTERM, SIGINT, SIGHUP};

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
    // Non-blocking ends keep the handler from stalling and let the loop in onReadable stop once
    // the pair is empty.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalBridge::onReadable);

    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        sigaction(signalNumber, &action, nullptr);
}

UnixSignalBridge::~UnixSignalBridge() {
    // The default actions come back before the descriptors close, so a later signal does not write
    // to a closed one.
    for (int signalNumber : handledSignals)
        std::signal(signalNumber, SIG_DFL);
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
