#pragma once
// Texts and paths between the card library (texts held as Windows-1252
// bytes or UTF-16, std::filesystem paths) and Qt. The one place these
// conversions are written.

#include "cards/CardSet.h"

#include <QDir>
#include <QString>

#include <filesystem>

namespace cardfiles {

// Decodes the text straight into the string, with no UTF-16 copy between.
inline QString toQString(const cards::Text& text)
{
    if (text.empty())
        return QString();
    QString out(qsizetype(text.size()), Qt::Uninitialized);
    text.copyTo(reinterpret_cast<char16_t*>(out.data()));
    return out;
}

inline cards::Text toCardText(const QString& text)
{
    return cards::Text(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

// A path as the user or a list gives it (native or '/' separators) for the
// card library's file calls.
inline std::filesystem::path toPath(const QString& path)
{
    return std::filesystem::path(QDir::fromNativeSeparators(path).toStdU16String());
}

// A path of the card library in Qt's form, with '/' separators.
inline QString fromPath(const std::filesystem::path& path)
{
    return QDir::fromNativeSeparators(QString::fromStdU16String(path.u16string()));
}

} // namespace cardfiles
