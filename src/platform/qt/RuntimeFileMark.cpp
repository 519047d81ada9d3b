#include "platform/qt/RuntimeFileMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace stamplet {

RuntimeFileMark::RuntimeFileMark(const QString& name) {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        path_ = runtime + QStringLiteral("/stamplet/") + name;
}

bool RuntimeFileMark::isSet() const {
    return setHere_ || (!path_.isEmpty() && QFileInfo::exists(path_));
}

void RuntimeFileMark::set() {
    setHere_ = true;
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return;
    QFile file(path_);
    // A mark that cannot be written only means that a later run may say the same again.
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

} // namespace stamplet
