#pragma once

#include <QObject>

class QSocketNotifier;

namespace stamplet {

// Turns SIGTERM, SIGINT and SIGHUP (logout) into a Qt signal on the main loop, through a
// self-pipe: the handler only writes one byte, everything else runs as ordinary code. Once the
// bridge is destroyed these signals are ignored, for the rest of the process.
class UnixSignalBridge : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalBridge(QObject* parent = nullptr);
    ~UnixSignalBridge() override;

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void onReadable();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace stamplet
