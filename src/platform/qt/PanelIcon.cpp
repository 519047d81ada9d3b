#include "platform/qt/PanelIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <array>

namespace stamplet {

namespace {

constexpr std::array<PanelIconCue, 3> allCues{PanelIconCue::None, PanelIconCue::ValueReady,
                                              PanelIconCue::Copied};

QString resourceOf(PanelIconCue cue) {
    return QStringLiteral(":/stamplet/panel/%1.svg").arg(PanelIcon::iconName(cue));
}

QString appsDirectoryUnder(const QString& themeDirectory) {
    return themeDirectory + QStringLiteral("/hicolor/scalable/apps");
}

bool holdsAllIcons(const QString& themeDirectory) {
    for (const PanelIconCue cue : allCues) {
        if (!QFileInfo::exists(appsDirectoryUnder(themeDirectory) + QLatin1Char('/') +
                               PanelIcon::iconName(cue) + QStringLiteral(".svg"))) {
            return false;
        }
    }
    return true;
}

bool writeIfChanged(const QString& path, const QByteArray& contents) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) {
        return true;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

// Run from the build tree, the program has no installed icons: it writes its own, laid out as
// the hicolor theme (found through the theme's index) and also loose in the directory (found
// as unthemed icons by hosts that have no hicolor index).
QString writeRuntimeThemeDirectory() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        return {};
    }
    const QString directory = runtime + QStringLiteral("/stamplet/icons");
    if (!QDir().mkpath(appsDirectoryUnder(directory))) {
        return {};
    }
    for (const PanelIconCue cue : allCues) {
        QFile resource(resourceOf(cue));
        if (!resource.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray svg = resource.readAll();
        const QString fileName = PanelIcon::iconName(cue) + QStringLiteral(".svg");
        if (!writeIfChanged(appsDirectoryUnder(directory) + QLatin1Char('/') + fileName, svg) ||
            !writeIfChanged(directory + QLatin1Char('/') + fileName, svg)) {
            return {};
        }
    }
    return directory;
}

} // namespace

PanelIconCue PanelIcon::cueFor(const TrayState& state) {
    switch (state.kind) {
    case TrayState::Kind::Value:
        return PanelIconCue::ValueReady;
    case TrayState::Kind::Copied:
        return PanelIconCue::Copied;
    case TrayState::Kind::Empty:
        break;
    }
    return PanelIconCue::None;
}

QString PanelIcon::iconName(PanelIconCue cue) {
    switch (cue) {
    case PanelIconCue::ValueReady:
        return QStringLiteral("stamplet-ready-symbolic");
    case PanelIconCue::Copied:
        return QStringLiteral("stamplet-copied-symbolic");
    case PanelIconCue::None:
        break;
    }
    return QStringLiteral("stamplet-symbolic");
}

// Drawn straight from the SVG: a QIcon made for each drawing would leave a copy in Qt's global
// pixmap cache under a key of its own each time, which for an icon drawn at every change of
// the clipboard fills that cache (10 MB) with copies of the same few pictures.
QImage PanelIcon::render(PanelIconCue cue, const QColor& colour, int size) {
    const QString file = resourceOf(cue);
    if (!QFile::exists(file)) {
        return {};
    }
    QSvgRenderer svg(file);
    QSize fitted = svg.defaultSize();
    if (!svg.isValid() || fitted.isEmpty()) {
        return {};
    }
    fitted.scale(size, size, Qt::KeepAspectRatio);
    QImage image(fitted, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter);
    // The shapes keep their coverage and take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

QColor PanelIcon::colourFor(const QColor& background) {
    return background.lightness() < 128 ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x2e, 0x34, 0x36);
}

QString PanelIcon::themeDirectory() {
    static const QString directory = [] {
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/icons"));
        return holdsAllIcons(installed) ? installed : writeRuntimeThemeDirectory();
    }();
    return directory;
}

} // namespace stamplet
