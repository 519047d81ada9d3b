/*
 * Shows one message box that is built on the first call and kept, so later calls only bring the
 * same window forward. Its texts are translated once, at that first call.
 */
#include "ui/AboutBox.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMessageBox>

namespace stamplet {

AboutBox::AboutBox() = default;

// Defined here because the header only declares QMessageBox, and unique_ptr needs the complete
// type to delete it.
AboutBox::~AboutBox() = default;

void AboutBox::show() {
    if (!box_) {
        box_ = std::make_unique<QMessageBox>();
        box_->setWindowTitle(QCoreApplication::translate("AboutBox", "About Stamplet"));
        box_->setIconPixmap(QIcon(QStringLiteral(":/stamplet/stamplet-dark.svg")).pixmap(64));
        box_->setTextFormat(Qt::RichText);
        box_->setText(QStringLiteral("<h3>Stamplet %1</h3>").arg(QStringLiteral(STAMPLET_VERSION)));
        // Rich text: the translations are escaped, so that no translation can add markup.
        box_->setInformativeText(
            QCoreApplication::translate("AboutBox",
                                        "Shows copied and selected timestamps and time-bearing "
                                        "identifiers as ISO-8601 text in UTC.")
                .toHtmlEscaped() +
            QStringLiteral("<br><br>") +
            QCoreApplication::translate("AboutBox", "Licensed under the MIT licence.")
                .toHtmlEscaped());
        box_->setStandardButtons(QMessageBox::Ok);
        box_->setModal(false);
    }
    // Showing a box that is already open does nothing, so raising and activating it is what brings
    // it out from behind other windows.
    box_->show();
    box_->raise();
    box_->activateWindow();
}

} // namespace stamplet
