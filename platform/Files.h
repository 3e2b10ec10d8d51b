#pragma once
// Files and folders as the editor's dialogs use them: the process's current
// folder, the program's folder, and
// removing a file (to the desktop's trash where there is one).

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

class QWidget;

namespace platform {

QString currentFolder();
bool setCurrentFolder(const QString& folder);
// The program's folder: the sample card sets in the data folder, or the
// folder of the program file when they are missing.
QString programFolder();

// Moves the file to the desktop's trash; false when there is none for it
// (the file then stays where it is).
bool moveToTrash(const QString& path);
// Deletes the file for good.
bool removeFile(const QString& path);

// The whole file; none when it cannot be read.
std::optional<QByteArray> readWholeFile(const QString& path);
// Writes the file in one piece: an old file of that name stays until the new
// one is complete. Empty when done, otherwise the system's reason.
QString writeWholeFile(const QString& path, std::string_view bytes);

// The desktop's file choice for a file to write; empty when cancelled.
// `filter` is as Qt's file dialogs take it ("Anki-Tabelle (*.tsv)").
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& startPath, const QString& filter);

namespace SaveFileChoiceTest {
// Once enabled, no dialog is shown: each call records the start path and
// takes the next queued answer (empty, i.e. cancelled, when none is queued).
void enable();
void queueAnswer(const QString& path);
QList<QString> asked();   // the start paths offered
QList<QString> filters(); // the filters offered, one per call
void reset();
} // namespace SaveFileChoiceTest

} // namespace platform
