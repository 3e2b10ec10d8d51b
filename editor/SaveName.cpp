/*
 * Holds the file-name rules shared by the open and save dialogs. One static table of three kinds
 * is indexed like the kind buttons. fileKindRow looks a kind up in it and falls back to the
 * all-files row. The two name-cutting helpers differ only for a name without a dot: one keeps it
 * whole, the other returns empty.
 */
#include "editor/SaveName.h"

namespace editor {

const QList<FileKindRow>& fileKinds()
{
    static const QString allFiles =
        QStringLiteral("Alle Dateien. Für Sprachen darf nur vkd und für Fakten fak genutzt werden.");
    // Built once on first use. Its order must match the buttons Taste_Sprachen(0..2).
    static const QList<FileKindRow> rows = {
        {FileKind::Language, "*.vkd", "Sprachdateien anzeigen", ".vkd", "Name der Sprachdatei"},
        {FileKind::Facts, "*.fak", "Fakten Lerndateien anzeigen", ".fak", "Name der Faktendatei"},
        {FileKind::Unknown, "*.*", allFiles, ".vkx", "Sprache oder Fakten nicht definiert."},
    };
    return rows;
}

const FileKindRow& fileKindRow(FileKind kind)
{
    for (const FileKindRow& row : fileKinds())
        if (row.kind == kind)
            return row;
    // The last row is the all-files row, whose extension is ".vkx".
    return fileKinds().back();
}

QString cutAtLastDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString nameBeforeExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // Both "Lektion01" and ".vkd" give an empty name.
    return dot < 0 ? QString() : fileName.left(dot);
}

bool forbiddenFileName(const QString& fullName)
{
    // An empty name or one of blanks only is refused.
    if (fullName.trimmed().isEmpty())
        return true;
    for (QChar c : fullName)
        if (QStringView(u"\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            return true;
    return false;
}

} // namespace editor
