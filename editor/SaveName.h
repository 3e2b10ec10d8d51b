#pragma once
// The file-name rules of the editor's open and save dialogs: the three kinds
// with their patterns and extensions, the name without its extension, and
// the names a card file may not have.

#include "editor/EditorState.h"

#include <QList>
#include <QString>

namespace editor {

struct FileKindRow {
    FileKind kind;       // FileKind after this kind button
    QString pattern;     // Kennungsfeld(0) and the file list's filter
    QString description; // Kennungsfeld(1)
    QString extension;   // appended by BuildFullName
    QString nameCaption; // Label2 of the save dialog
};
// Indexed like the dialogs' Taste_Sprachen: language, facts, all files.
const QList<FileKindRow>& fileKinds();

// The row of a kind (the all-files row for a set of no known kind).
const FileKindRow& fileKindRow(FileKind kind);

// The text before its last dot; a text without a dot stays whole.
QString cutAtLastDot(const QString& name);
// The name up to its last dot; empty when it has none (a picked file's name).
QString nameBeforeExtension(const QString& fileName);

// A full name the save refuses: a pattern left in the field, or a character
// a card file's name may not hold on any of the systems the sets travel to.
bool forbiddenFileName(const QString& fullName);

} // namespace editor
