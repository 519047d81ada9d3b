/*
 * Wraps a QSocketNotifier in a watch object whose lifetime is the subscription: creating it starts
 * the callbacks and destroying it stops them.
 */
#include "platform/qt/QtFileDescriptorMonitor.h"

#include <QPointer>
#include <QSocketNotifier>

namespace stamplet {

namespace {

class SocketNotifierWatch : public FileDescriptorWatch {
public:
    SocketNotifierWatch(int fd, QSocketNotifier::Type type, FileDescriptorMonitor::Callback cb)
        : notifier_(new QSocketNotifier(fd, type)) {
        // The connection owns the callback, which therefore lives until the notifier is really
        // deleted, somewhat later than the watch.
        QObject::connect(notifier_, &QSocketNotifier::activated, notifier_, std::move(cb));
    }
    ~SocketNotifierWatch() override {
        if (!notifier_)
            return;
        // Deletion waits for the event loop, so the notifier is switched off now; otherwise it
        // could still fire after the watch is gone.
        notifier_->setEnabled(false);
        // The watch may be destroyed from inside the notifier's own signal.
        notifier_->deleteLater();
    }

private:
    QPointer<QSocketNotifier> notifier_;
};

} // namespace

std::unique_ptr<FileDescriptorWatch> QtFileDescriptorMonitor::watchReadable(int fd,
                                                                            Callback onReadable) {
    return std::make_unique<SocketNotifierWatch>(fd, QSocketNotifier::Read, std::move(onReadable));
}

std::unique_ptr<FileDescriptorWatch> QtFileDescriptorMonitor::watchWritable(int fd,
                                                                            Callback onWritable) {
    return std::make_unique<SocketNotifierWatch>(fd, QSocketNotifier::Write, std::move(onWritable));
}

} // namespace stamplet
