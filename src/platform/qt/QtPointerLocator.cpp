#include "platform/qt/QtPointerLocator.h"

#include <QCursor>

namespace stamplet {

ScreenPoint QtPointerLocator::position() const {
    const QPoint pos = QCursor::pos();
    return {static_cast<double>(pos.x()), static_cast<double>(pos.y())};
}

} // namespace stamplet
