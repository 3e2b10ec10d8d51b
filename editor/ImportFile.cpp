#include "editor/ImportFile.h"

#include "editor/SaveBack.h"

#include "apkg/Apkg.h"
#include "apkg/ImportKind.h"
#include "apkg/PlanProgress.h"
#include "cardfiles/CardFiles.h"
#include "cardfiles/QtCardText.h"
#include "editor/EditorCommands.h"
#include "editor/OpenFile.h"
#include "editor/SaveName.h"
#include "exchange/Exchange.h"
#include "platform/Files.h"

#include <QDir>

#include <algorithm>
#include <QFileInfo>
#include <QStringList>

namespace editor {

namespace {

// A long list of faults (every character a card file cannot hold) would
// make a box taller than the screen: its first lines say enough.
constexpr int ShownLines = 12;

// Splits at newlines and keeps up to ShownLines of them, adding a count of the rest: a 15-line
// message shows 12 lines plus "… und 3 weitere Zeilen.".
QString firstLines(const std::string& message)
{
    QStringList lines = QString::fromStdString(message).split(QLatin1Char('\n'));
    if (lines.size() > ShownLines) {
        const qsizetype left = lines.size() - ShownLines;
        lines.resize(ShownLines);
        lines.append(QStringLiteral("… und %1 weitere Zeilen.").arg(left));
    }
    return lines.join(QLatin1Char('\n'));
}

// A result that carries only the message, with all other fields left as ImportResult gives them.
exchange::ImportResult failed(const QString& message)
{
    exchange::ImportResult r;
    r.message = message.toStdString();
    return r;
}

// A deck package or a table, as apkg::inputKind tells them apart; the
// fields as options.chooseFields says.
exchange::ImportResult readImport(const QString& path, const exchange::ImportOptions& options,
                                  std::shared_ptr<const apkg::Progress>& progress)
{
    // Cleared first, so a failed read, or a read of a plain table, leaves no progress from an
    // earlier read through the same pointer.
    progress.reset();
    const std::optional<QByteArray> bytes = platform::readWholeFile(path);
    if (!bytes)
        return failed(QStringLiteral("Die Datei kann nicht gelesen werden."));
    const std::string_view view(bytes->constData(), std::size_t(bytes->size()));
    // The file name and the bytes together decide whether the file is a package or a table.
    if (apkg::inputKind(QFileInfo(path).fileName().toStdString(), view) == apkg::InputKind::Package) {
        // A deck package becomes the table the importer reads, as in cardtool.
        apkg::ReadResult package = apkg::readPackage(view, options.chooseFields);
        if (package.cancelled) {
            exchange::ImportResult r;
            r.cancelled = true;
            return r;
        }
        if (!package.ok)
            return failed(QString::fromStdString(package.message));
        // Progress is kept only when the package actually holds some; otherwise the pointer stays
        // empty.
        if (apkg::hasProgress(package.progress))
            progress = std::make_shared<const apkg::Progress>(std::move(package.progress));
        exchange::ImportResult imported = exchange::importTable(package.table, options);
        // The package reader's notes come before the importer's own notes.
        imported.notes.insert(imported.notes.begin(), package.notes.begin(), package.notes.end());
        return imported;
    }
    return exchange::importTable(view, options);
}

} // namespace

bool isImportName(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("tsv") || suffix == QLatin1String("csv") || suffix == QLatin1String("txt")
           || suffix == QLatin1String("apkg");
}

bool isImportFile(const QString& path)
{
    if (!isImportName(path))
        return false;
    // The card set read here is thrown away; only whether the read succeeds matters, and a success
    // means the file is a card file.
    cards::CardSet untouched;
    return !cardfiles::readCardFile(path, true, untouched).ok();
}

bool importFile(EditorState& state, EditorView& editorWindow, const Asker& ask, const QString& path)
{
    const QFileInfo file(path);
    exchange::ImportOptions options;
    options.title = nameBeforeExtension(file.fileName()).toStdU16String();
    // The learner is asked once, however often the file is read.
    std::optional<std::optional<exchange::FieldChoice>> chosen;
    options.chooseFields = [&](const exchange::SourcePreview& preview, const exchange::FieldProposal& proposal) {
        if (!chosen)
            chosen = editorWindow.chooseImportFields(preview, proposal);
        return *chosen;
    };
    std::shared_ptr<const apkg::Progress> progress;
    exchange::ImportResult result = readImport(path, options, progress);
    if (result.cancelled)
        return false; // the set stays as it was
    if (!result.ok && result.unencodable) {
        // The editor cannot keep them either; the user may take the stand-ins
        // a save offers (the letter without its accent, a look-alike, "?").
        QList<std::pair<QString, QString>> taken;
        options.standInFor = [&taken](char32_t cp) {
            const QString character = QString::fromUcs4(&cp, 1);
            const QString standIn = standInFor(character);
            if (std::none_of(taken.begin(), taken.end(), [&](const auto& t) { return t.first == character; }))
                taken.append({character, standIn});
            return standIn.toStdU16String();
        };
        exchange::ImportResult replaced = readImport(path, options, progress);
        if (replaced.cancelled)
            return false;
        QStringList pairs;
        for (const auto& [character, standIn] : taken)
            pairs << QStringLiteral("„%1“ → „%2“").arg(character, standIn);
        const QString question = firstLines(result.message)
                                 + QStringLiteral("\n\nDiese Zeichen ersetzen (%1) und importieren?").arg(pairs.join(QStringLiteral(", ")));
        // On any answer but Yes, the first result is dropped and the set stays as it was.
        if (ask(question, platform::MsgButtons::YesNo, platform::MsgIcon::Question, QStringLiteral("Import"), 2)
            != platform::MsgAnswer::Yes)
            return false;
        result = std::move(replaced);
    }
    if (!result.ok) {
        ask(firstLines(result.message), platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
            QStringLiteral("Import"), 1);
        return false;
    }
    if (!result.notes.empty()) {
        // What was taken otherwise than it stood, or left out: the user should know before saving.
        std::string notes = "Eingelesen, mit diesen Hinweisen:";
        for (const std::string& note : result.notes)
            notes += "\n" + note;
        ask(firstLines(notes), platform::MsgButtons::Ok, platform::MsgIcon::Information, QStringLiteral("Import"), 1);
    }
    // The state is changed only here, after every fault and refusal has already returned false.
    state.set = std::move(result.set);
    state.importedProgress = std::move(progress);
    // The set's own date is replaced only when the importer found a date.
    if (result.date)
        state.set.date = *result.date;
    state.fullFilePath = QDir::toNativeSeparators(file.absoluteFilePath());
    state.currentFileName = nameBeforeExtension(file.fileName());
    // Not a card file: Ctrl+S asks where the set goes.
    state.loadedFilePath.reset();
    state.savedFile.reset();
    state.savedFileSize = -1;
    state.savedFileTime = -1;
    state.infoText = cardfiles::toQString(state.set.language);
    state.setLoaded = true;
    state.unsavedChanges = true;
    // This runs after the set is moved in, because it reads the font code from state.set.
    applyFieldFonts(cardfiles::toQString(state.set.fontCode), state, editorWindow);
    return true;
}

bool openOrImport(EditorState& state, EditorView& editorWindow, const QString& path)
{
    if (!isImportFile(path))
        return openNamedFile(state, editorWindow, path);
    // The asker hands every question straight to the editor window's own message box.
    return importFile(
        state, editorWindow,
        [&editorWindow](const QString& text, platform::MsgButtons buttons, platform::MsgIcon icon,
                        const QString& title, int defaultButton) {
            return editorWindow.ask(text, buttons, icon, title, defaultButton);
        },
        path);
}

} // namespace editor
