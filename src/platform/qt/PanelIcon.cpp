#include "platform/qt/PanelIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>

namespace stamplet {

namespace {

// The icons as a hicolor tree: the SVGs under hicolor/scalable/apps and a PNG of each in every
// size, for panels that cannot load SVG (GTK without gdk-pixbuf's SVG loader).
const QString resourceTree = QStringLiteral(":/stamplet/panel");

QString resourceOf(PanelIconCue cue) {
    return resourceTree +
           QStringLiteral("/hicolor/scalable/apps/%1.svg").arg(PanelIcon::iconName(cue));
}

// Every file of the tree, as paths relative to it ("hicolor/22x22/apps/stamplet-symbolic.png").
QStringList iconFiles() {
    QStringList files;
    QDirIterator it(resourceTree, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next().mid(resourceTree.size() + 1));
    }
    return files;
}

bool holdsAllIcons(const QString& themeDirectory, const QStringList& files) {
    return std::all_of(files.cbegin(), files.cend(), [&](const QString& file) {
        return QFileInfo::exists(themeDirectory + QLatin1Char('/') + file);
    });
}

// A file that already matches is left untouched. Otherwise QSaveFile puts the new contents in
// place only at commit, so a host reading the icon meanwhile does not get half of it.
bool writeIfChanged(const QString& path, const QByteArray& contents) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == contents) {
        return true;
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() &&
           file.commit();
}

bool copyResource(const QString& file, const QString& destination) {
    QFile resource(resourceTree + QLatin1Char('/') + file);
    return resource.open(QIODevice::ReadOnly) &&
           QDir().mkpath(QFileInfo(destination).absolutePath()) &&
           writeIfChanged(destination, resource.readAll());
}

// Run from the build tree, the program has no installed icons: it writes its own, laid out as
// the hicolor theme (found through the theme's index), and the SVGs also loose in the directory
// (found as unthemed icons by hosts that have no hicolor index).
QString writeRuntimeThemeDirectory(const QStringList& files) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty() || files.isEmpty()) {
        return {};
    }
    const QString directory = runtime + QStringLiteral("/stamplet/icons");
    for (const QString& file : files) {
        if (!copyResource(file, directory + QLatin1Char('/') + file)) {
            return {};
        }
        if (file.endsWith(QLatin1String(".svg")) &&
            !copyResource(file, directory + QLatin1Char('/') + QFileInfo(file).fileName())) {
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
    // Lightness is the mean of the largest and smallest channel: for #2e3436 it is (54 + 46) / 2 =
    // 50, below 128, so the light colour is chosen.
    return background.lightness() < 128 ? QColor(0xf2, 0xf2, 0xf2) : QColor(0x2e, 0x34, 0x36);
}

QString PanelIcon::themeDirectory() {
    static const QString directory = [] {
        const QStringList files = iconFiles();
        const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/../share/icons"));
        return !files.isEmpty() && holdsAllIcons(installed, files)
                   ? installed
                   : writeRuntimeThemeDirectory(files);
    }();
    return directory;
}

} // namespace stamplet
