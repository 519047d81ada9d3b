/*
 * Answers reads of the two label properties from the StatusNotifierItem behind the adaptor,
 * keeping no copy.
 */
#include "platform/dbus/LabelledStatusNotifierItemAdaptor.h"

#include "platform/dbus/StatusNotifierItem.h"

namespace stamplet {

QString LabelledStatusNotifierItemAdaptor::label() const {
    return item_->label();
}

QString LabelledStatusNotifierItemAdaptor::labelGuide() const {
    return StatusNotifierItem::labelGuide();
}

} // namespace stamplet
