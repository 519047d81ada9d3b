#pragma once

#include <QFont>
#include <QString>

// Installed font faces as the font dialog lists them: by family and style name.
namespace stamplet::FontFaces {

// The face fontconfig actually uses for the font, by the family and style the font dialog lists,
// at the font's size: "DejaVu Sans Mono" and "Book" for the generic "Monospace", so that the
// dialog opens on the face the window names.
QFont asListed(const QFont& font);

// The family's regular style: the one named Regular, Book, Normal or Roman, else its first
// upright style of normal weight and width, else its first style.
QString regularStyle(const QString& family);

// The family in the style of the previous font when the family has a style of that name and the
// previous one was not its family's regular style; otherwise in the family's regular style.
QFont sameStyleIn(const QString& family, const QFont& previous);

} // namespace stamplet::FontFaces
