// Qt's own texts in German whatever the locale: the suite has texts in no
// other language, so its file dialogs and key names speak German as well.

#include "platform/Translations.h"

#include <QApplication>
#include <QKeySequence>
#include <QLibraryInfo>
#include <QLocale>
#include <QTest>
#include <QTranslator>

class TestTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The whole suite is skipped when Qt's German translation file is missing, since no row
        // could pass without it.
        if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm")))
            QSKIP("Qt's German translations are not installed (qt6-translations-l10n; scripts/setup.sh installs it)");
    }
    void cleanup()
    {
        // cleanup finds the translators installed by useToolkitTranslations among the
        // application's children and removes and deletes each one. This lets the next row start
        // untranslated again.
        for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(t);
            delete t;
        }
        QLocale::setDefault(QLocale::system());
    }

    void germanWhateverTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("German") << "de_DE";
        QTest::newRow("English") << "en_US";
        QTest::newRow("C") << "C";
    }
    void germanWhateverTheLocale()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        // Before the call, key names are untranslated whatever the default locale. This shows that
        // the German below comes from useToolkitTranslations and not from the locale.
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText), "Ctrl+P");
        // It returns true when the translations were installed.
        QVERIFY(platform::useToolkitTranslations());
        QCOMPARE(QKeySequence(Qt::CTRL | Qt::Key_P).toString(QKeySequence::NativeText), "Strg+P");
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8("Suchen in:"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Save"), "Speichern");
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
