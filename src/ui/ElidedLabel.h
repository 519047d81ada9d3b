#pragma once

#include <QString>
#include <QWidget>

namespace stamplet {

// One line of text that takes whatever width its row leaves and, when that is too little,
// ends in an ellipsis instead of widening the window.
class ElidedLabel : public QWidget {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace stamplet
