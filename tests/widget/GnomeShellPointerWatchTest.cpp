#include "platform/dbus/GnomeShellPointerWatch.h"

#include "PrivateSessionBus.h"
#include "ShippedCatalogues.h"

#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

namespace stamplet {
namespace {

// Stands in for the shell with the extension enabled: the object the extension exports.
class ShellPointerWatch : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.stamplet.PointerWatch")
public:
    QStringList subscribers;

public Q_SLOTS:
    void Subscribe() { subscribers.append(message().service()); }
    void Unsubscribe() { subscribers.removeAll(message().service()); }
};

// The hint is English on standard error, for searches and reports, and in the user's language in
// the settings window; the command in it is the same in both.
TEST(GnomeShellPointerWatchTest, TheHintIsTranslatedForTheWindowOnly) {
    const QString command =
        QStringLiteral("gnome-extensions enable stamplet-pointer@stamplet.github.io");
    const auto german = testing::shippedCatalogues({"de"});
    EXPECT_EQ(GnomeShellPointerWatch::enableHint().toStdString(),
              "The selection tooltip needs Stamplet's GNOME Shell extension: " +
                  command.toStdString());
    EXPECT_EQ(GnomeShellPointerWatch::translatedEnableHint().toStdString(),
              "Die Kurzinfo zur Auswahl braucht die GNOME-Shell-Erweiterung von Stamplet: " +
                  command.toStdString());
}

// What the settings window learns from the watch: nothing before the shell answers, that the
// extension is missing once it answered so, and, once the extension is enabled and answers
// the next retry, that it reports.
TEST(GnomeShellPointerWatchTest, SaysWhetherTheExtensionIsMissingAndWhenItStartsAnswering) {
    testing::PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection shell = bus.connect();
    ASSERT_TRUE(shell.registerService(QStringLiteral("org.gnome.Shell")));

    GnomeShellPointerWatch watch(bus.connect());
    int changes = 0;
    watch.setStateHandler([&changes] { ++changes; });
    EXPECT_FALSE(watch.extensionMissing()) << "said before the shell answered";

    QTRY_VERIFY_WITH_TIMEOUT(watch.extensionMissing(), 5000);
    EXPECT_FALSE(watch.isSubscribed());
    EXPECT_EQ(changes, 1);

    ShellPointerWatch extension;
    ASSERT_TRUE(shell.registerObject(QStringLiteral("/io/github/stamplet/PointerWatch"), &extension,
                                     QDBusConnection::ExportAllSlots));
    // The watch asks again every two seconds.
    QTRY_VERIFY_WITH_TIMEOUT(watch.isSubscribed(), 5000);
    EXPECT_FALSE(watch.extensionMissing());
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(extension.subscribers.size(), 1);
}

} // namespace
} // namespace stamplet

#include "GnomeShellPointerWatchTest.moc"
