#pragma once
// The start of merkzug, zweiblick and wortwerk: the command line (a card file
// to open at start, and --help and --version, answered in German on the
// terminal without any window), then what every program sets up before its
// first window.

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;

namespace shared_ui {

struct ProgramInfo {
    const char* name;        // "merkzug"
    const char* purpose;     // what the program is for, one sentence
    const char* withoutFile; // what it shows first when no file is named
    const char* more = nullptr; // a paragraph after the options, or none
};

// First thing in main(), before the application object: --help and
// --version print to standard output and give the exit code. Any other
// command line gives nothing, and the program goes on.
std::optional<int> answerHelpOrVersion(int& argc, char** argv, const ProgramInfo& info);

struct StartArguments {
    QString file;                // absolute path, or empty: start as usual
    std::optional<int> exitCode; // set for a wrong command line (message on standard error)
};

// Once the application object has taken its own options (-platform, ...):
// the card file named on the command line, a path or a file: address.
StartArguments readStartArguments(const QStringList& arguments, const ProgramInfo& info);

// A program without its data folder runs on, but without the phonetic font
// and the sample card sets; it says so on standard error.
void warnIfDataMissing(const ProgramInfo& info);

// Once the application object exists, before the first window: names the
// program for the desktop (its desktop file is VOKABEL_APP_ID.Merkzug and so
// on), reads the command line, warns of a missing data folder, and sets up the
// fonts and the style. The caller ends with start.exitCode when it is set.
StartArguments startProgram(QApplication& app, const ProgramInfo& info);

} // namespace shared_ui
