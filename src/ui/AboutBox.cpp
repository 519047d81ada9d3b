/*
 * The message box is built once, on the first show(), and kept in box_ until the AboutBox goes;
 * later calls only bring the same window back to the front.
 */
#include "ui/AboutBox.h"

#include <QIcon>
#include <QMessageBox>

namespace stamplet {

AboutBox::AboutBox() = default;

// Defined here because unique_ptr needs the complete QMessageBox to delete it, and the header only
// forward-declares it.
AboutBox::~AboutBox() = default;

void AboutBox::show() {
    if (!box_) {
        box_ = std::make_unique<QMessageBox>();
        box_->setWindowTitle(QStringLiteral("About Stamplet"));
        box_->setIconPixmap(QIcon(QStringLiteral(":/stamplet/stamplet-dark.svg")).pixmap(64));
        box_->setTextFormat(Qt::RichText);
        box_->setText(QStringLiteral("<h3>Stamplet %1</h3>").arg(QStringLiteral(STAMPLET_VERSION)));
        box_->setInformativeText(
            QStringLiteral("Shows copied and selected timestamps and time-bearing identifiers "
                           "as ISO-8601 text in UTC.<br><br>Licensed under the MIT licence."));
        box_->setStandardButtons(QMessageBox::Ok);
        box_->setModal(false);
    }
    box_->show();
    box_->raise();
    box_->activateWindow();
}

} // namespace stamplet
