/*
 * Turns fonts into the faces the font database lists, and carries a style over from one family to
 * another. Both paths build the result from a family, a style name and a size, so that the style
 * name is set on it too.
 */
#include "ui/FontFaces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace stamplet::FontFaces {

namespace {

// A style name that says its face is narrower or wider than the family's usual one.
bool namesAWidth(const QString& style) {
    static const QStringList widths = {QStringLiteral("Condensed"),  QStringLiteral("Narrow"),
                                       QStringLiteral("Compressed"), QStringLiteral("Expanded"),
                                       QStringLiteral("Extended"),   QStringLiteral("Wide")};
    for (const QString& width : widths) {
        if (style.contains(width, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QFont fontOf(const QString& family, const QString& style, double points) {
    // The 12 points are a placeholder that remains only when the caller's size is not positive.
    QFont font = QFontDatabase::font(family, style, 12);
    // QFontDatabase leaves the style name out; the dialog and fontconfig need it to tell
    // faces of equal weight and slant apart (Book from Condensed).
    font.setStyleName(style);
    if (points > 0)
        font.setPointSizeF(points);
    return font;
}

} // namespace

// A font sized in pixels reports -1 points, so its size is taken from the resolved font instead.
// If the database does not list the resolved style, the font is returned untouched.
QFont asListed(const QFont& font) {
    const QFontInfo info(font);
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : info.pointSizeF();
    if (!QFontDatabase::styles(info.family()).contains(info.styleName()))
        return font;
    return fontOf(info.family(), info.styleName(), points);
}

// The order of the names decides, not that of the family: with styles Book and Regular, Regular
// wins. Without such a name, the first upright face of normal weight with no width in its name is
// taken, then the first style of all. A family with no styles gives an empty string.
QString regularStyle(const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    for (const char* name : {"Regular", "Book", "Normal", "Roman"}) {
        for (const QString& style : styles) {
            if (style.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return style;
        }
    }
    for (const QString& style : styles) {
        if (QFontDatabase::weight(family, style) == QFont::Normal &&
            !QFontDatabase::italic(family, style) && !namesAWidth(style))
            return style;
    }
    return styles.isEmpty() ? QString() : styles.first();
}

QFont sameStyleIn(const QString& family, const QFont& previous) {
    const QString previousStyle = QFontInfo(previous).styleName();
    // A regular face maps to the new family's own regular face, whatever its name: Book can become
    // Regular. Bold stays Bold if the new family has it, and otherwise becomes regular as well.
    const bool previousWasRegular = previousStyle == regularStyle(QFontInfo(previous).family());
    const QStringList styles = QFontDatabase::styles(family);
    const QString style = !previousWasRegular && styles.contains(previousStyle)
                              ? previousStyle
                              : regularStyle(family);
    if (style.isEmpty())
        return QFont(family);
    return fontOf(family, style, previous.pointSizeF());
}

} // namespace stamplet::FontFaces
