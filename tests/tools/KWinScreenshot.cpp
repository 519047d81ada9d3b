// A screenshot of an area of a KWin Wayland session, as KWin itself composed it, through its
// org.kde.KWin.ScreenShot2 interface: KWin answers only a program named in a .desktop file with
// X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2. Usage:
//   kwin_screenshot X Y WIDTH HEIGHT FILE.png
// Exits with 1 when KWin refuses or the picture does not arrive whole.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QImage>
#include <QVariantMap>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads everything until KWin closes its end of the pipe.
QByteArray readAll(int fd) {
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            data.append(buffer, static_cast<qsizetype>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    return data;
}

uint numberIn(const QVariantMap& reply, const char* key) {
    return reply.value(QString::fromLatin1(key)).toUInt();
}

// Asks KWin for the area; the picture comes through the pipe's write end.
QDBusMessage capture(const QStringList& args, int writeEnd) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("/org/kde/KWin/ScreenShot2"),
        QStringLiteral("org.kde.KWin.ScreenShot2"), QStringLiteral("CaptureArea"));
    QVariantMap options;
    options.insert(QStringLiteral("include-cursor"), false);
    options.insert(QStringLiteral("native-resolution"), true);
    call << args[1].toInt() << args[2].toInt() << args[3].toUInt() << args[4].toUInt() << options
         << QVariant::fromValue(QDBusUnixFileDescriptor(writeEnd));
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 20000);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: kwin_screenshot X Y WIDTH HEIGHT FILE.png\n");
        return 2;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return 1;

    // Read while KWin writes: it may write the whole picture before it answers, and the
    // picture is larger than a pipe holds.
    QByteArray pixels;
    std::thread reader([&pixels, fd = fds[0]] { pixels = readAll(fd); });
    const QDBusMessage reply = capture(args, fds[1]);
    // KWin holds its own copy of the write end until it has written everything; the message
    // that carried it, with its copy, is gone.
    close(fds[1]);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        std::fprintf(stderr, "kwin_screenshot: %s\n", qPrintable(reply.errorMessage()));
        // The reader ends once KWin drops its copy of the write end, as a refusal does.
        reader.join();
        close(fds[0]);
        return 1;
    }
    reader.join();
    close(fds[0]);
    const QVariantMap metadata = qdbus_cast<QVariantMap>(reply.arguments().constFirst());

    const uint width = numberIn(metadata, "width");
    const uint height = numberIn(metadata, "height");
    const uint stride = numberIn(metadata, "stride");
    const auto format = static_cast<QImage::Format>(numberIn(metadata, "format"));
    if (width == 0 || height == 0 ||
        static_cast<qsizetype>(stride) * static_cast<qsizetype>(height) > pixels.size()) {
        std::fprintf(stderr, "kwin_screenshot: the picture did not arrive whole\n");
        return 1;
    }
    const QImage image(reinterpret_cast<const uchar*>(pixels.constData()), static_cast<int>(width),
                       static_cast<int>(height), static_cast<qsizetype>(stride), format);
    return image.save(args[5], "PNG") ? 0 : 1;
}
