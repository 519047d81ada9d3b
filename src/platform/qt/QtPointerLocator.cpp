/*
 * Reads the cursor position once per call and runs the handler before locate returns.
 */
#include "platform/qt/QtPointerLocator.h"

#include <QCursor>

namespace stamplet {

void QtPointerLocator::locate(Handler handler) {
    const QPoint pos = QCursor::pos();
    handler(ScreenPoint{static_cast<double>(pos.x()), static_cast<double>(pos.y())});
}

} // namespace stamplet
