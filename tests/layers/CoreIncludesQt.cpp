// The core in Qt's words: it is plain C++ so that it runs and is tested without Qt.
#include <QString>

int layerProbeLength(const QString& text) {
    return static_cast<int>(text.size());
}
