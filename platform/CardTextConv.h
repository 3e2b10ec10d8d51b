#pragma once
// Texts and paths between the card library (UTF-16 texts, std::filesystem
// paths) and Qt. The one place these conversions are written.

#include "cards/CardSet.h"

#include <QDir>
#include <QString>

#include <filesystem>

namespace platform {

inline QString toQString(const cards::Text& text)
{
    return QString::fromStdU16String(text);
}

inline cards::Text toCardText(const QString& text)
{
    return text.toStdU16String();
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

} // namespace platform
