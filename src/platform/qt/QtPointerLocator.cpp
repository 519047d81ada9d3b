#include "platform/qt/QtPointerLocator.h"

#include "platform/qt/ScreenCoordinates.h"

#include <QCursor>

namespace stamplet {

ScreenPoint QtPointerLocator::position() const {
    return ScreenCoordinates::toUpward(QCursor::pos());
}

} // namespace stamplet
