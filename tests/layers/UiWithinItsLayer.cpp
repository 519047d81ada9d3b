// A widget that includes only what ui may: its own layer, the core and Qt Widgets.
#include "core/RgbaColor.h"
#include "ui/HexColor.h"

#include <QWidget>

bool layerProbeIsWindow(const QWidget& widget) {
    return widget.isWindow();
}
