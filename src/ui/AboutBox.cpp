#include "ui/AboutBox.h"

#include <QApplication>
#include <QMessageBox>

namespace stamplet {

void AboutBox::show(QWidget* parent) {
    const QString text =
        QStringLiteral("<h3>Stamplet %1</h3>"
                       "<p>Shows copied and selected timestamps and time-bearing identifiers "
                       "as ISO-8601 text in UTC.</p>"
                       "<p>Licensed under the MIT licence.</p>")
            .arg(QStringLiteral(STAMPLET_VERSION));
    QMessageBox::about(parent, QStringLiteral("About Stamplet"), text);
}

} // namespace stamplet
