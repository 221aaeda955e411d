// The catalogue loader, observed from outside: a probe program started under
// a chosen locale, with a data directory laid out as an installation.

#include "veltest.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class TestCatalogueLoader : public QObject
{
    Q_OBJECT

private:
    // Runs program with LC_ALL=locale and XDG_DATA_DIRS=dataDir; its output.
    static QString run(const QString &program, const QString &locale, const QString &dataDir,
        const QStringList &arguments = {})
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        environment.insert(QStringLiteral("LANG"), locale);
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), dataDir);
        // Only the directories named above: nothing from the user's own data.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataDir + QLatin1String("/none"));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(30000))
            return QStringLiteral("timeout");
        return QString::fromUtf8(process.readAllStandardOutput())
            + QString::fromUtf8(process.readAllStandardError());
    }

    // A data directory holding the marker catalogues of the given languages.
    static bool install(const QTemporaryDir &dir, const QStringList &languages)
    {
        for (const QString &language : languages) {
            const QString target
                = dir.filePath(QLatin1String("locale/") + language + QLatin1String("/LC_MESSAGES"));
            if (!QDir().mkpath(target)
                || !QFile::copy(
                    QStringLiteral(VEL_MARKERS_DIR "/") + language + QLatin1String(".qm"),
                    target + QLatin1String("/velbookmarks5_qt.qm")))
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void orderOfAttempts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QStringList>("catalogues");
        QTest::addColumn<QString>("expected");

        const QString de = QStringLiteral("de_DE.UTF-8");
        // English first, then the locale's own catalogue on top of it.
        QTest::newRow("de_DE finds de")
            << de << QStringList { QStringLiteral("en"), QStringLiteral("de") }
            << QStringLiteral("translators=2 separator=[de]");
        // The full name wins, and nothing after it is tried.
        QTest::newRow("de_DE finds de_DE")
            << de
            << QStringList { QStringLiteral("en"), QStringLiteral("de_DE"), QStringLiteral("de") }
            << QStringLiteral("translators=2 separator=[de_DE]");
        // English answers what the locale's catalogue lacks; here it is all there is.
        QTest::newRow("de_DE, English only") << de << QStringList { QStringLiteral("en") }
                                             << QStringLiteral("translators=1 separator=[en]");
        QTest::newRow("de_DE, no catalogue")
            << de << QStringList {} << QStringLiteral("translators=0 separator=--- separator ---");
        // English is loaded once, never again under another of its names.
        QTest::newRow("en_US") << QStringLiteral("en_US.UTF-8")
                               << QStringList { QStringLiteral("en"), QStringLiteral("de") }
                               << QStringLiteral("translators=1 separator=[en]");
        QTest::newRow("C locale") << QStringLiteral("C")
                                  << QStringList { QStringLiteral("en"), QStringLiteral("de") }
                                  << QStringLiteral("translators=1 separator=[en]");
        QTest::newRow("fr_FR without French")
            << QStringLiteral("fr_FR.UTF-8")
            << QStringList { QStringLiteral("en"), QStringLiteral("de") }
            << QStringLiteral("translators=1 separator=[en]");
    }

    void orderOfAttempts()
    {
        QFETCH(QString, locale);
        QFETCH(QStringList, catalogues);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(install(dir, catalogues));
        const QString output = run(QStringLiteral(VEL_PROBE_PATH), locale, dir.path());
        QVERIFY2(output.contains(QLatin1String("start: ")), qPrintable(output));
        const QString start = output.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(start.endsWith(expected), qPrintable(output));
        // A language change with the same locale loads nothing more.
        QVERIFY2(
            output.contains(QLatin1String("same: ") + start.section(QLatin1String("start: "), 1)),
            qPrintable(output));
    }

    // A new system locale, noticed at the next language change: English and
    // French go on top; the German translator stays installed.
    void localeChange()
    {
        QTemporaryDir dir;
        QVERIFY(install(dir, { QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr") }));
        const QString output = run(QStringLiteral(VEL_PROBE_PATH), QStringLiteral("de_DE.UTF-8"),
            dir.path(), { QStringLiteral("change"), QStringLiteral("fr_FR") });
        QVERIFY2(output.contains(QLatin1String("start: locale=de_DE translators=2 separator=[de]")),
            qPrintable(output));
        QVERIFY2(
            output.contains(QLatin1String("changed: locale=fr_FR translators=4 separator=[fr]")),
            qPrintable(output));
    }

    // Loaded on a worker thread: the catalogues arrive on the application's thread.
    void loadedOnWorkerThread()
    {
        QTemporaryDir dir;
        QVERIFY(install(dir, { QStringLiteral("en"), QStringLiteral("de") }));
        const QString output
            = run(QStringLiteral(VEL_DLOPEN_PATH), QStringLiteral("de_DE.UTF-8"), dir.path());
        QVERIFY2(output.contains(QLatin1String("before: translators=0")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("after: translators=2 mainthread=1 separator=[de]")),
            qPrintable(output));
    }

    // The real German catalogue, installed as a package installs it.
    void germanCatalogue()
    {
        const QString output = run(QStringLiteral(VEL_PROBE_PATH), QStringLiteral("de_DE.UTF-8"),
            QStringLiteral(VEL_CATALOGUES_DIR));
        QVERIFY2(output.contains(
                     QLatin1String("start: locale=de_DE translators=1 separator=--- Trenner ---")),
            qPrintable(output));
    }

    // Real menus and dialogs, shown offscreen: every text the user reads there
    // comes from the catalogue of the system locale, or stays English.
    void menusAndDialogs_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("catalogues");
        QTest::addColumn<QStringList>("expected");

        const QStringList german = {
            QStringLiteral("menu: Lesezeichen &hinzufügen|Tabs als Lesezeichenordner "
                           "hinzufügen...|Neuer Lesezeichenordner...|A|F"),
            QStringLiteral("folder: B|Ordner in Tabs öffnen|Lesezeichen &hinzufügen|Tabs als "
                           "Lesezeichenordner hinzufügen...|Neuer Lesezeichenordner..."),
            QStringLiteral("browser: Lesezeichen &hinzufügen|Tabs als Lesezeichenordner "
                           "hinzufügen...|Neuer Lesezeichenordner...|A|F"),
            QStringLiteral("bookmark context: In neuem Fenster öffnen|In neuem Tab öffnen|"
                           "Lesezeichen hier hinzufügen|Link-Adresse kopieren|Eigenschaften|"
                           "Lesezeichen löschen"),
            QStringLiteral("folder context: Ordner in Tabs öffnen|Lesezeichen hier hinzufügen|"
                           "Ordner im Lesezeichen-Editor öffnen|Eigenschaften|Ordner löschen"),
            // "Cancel" is Qt's own button text, not the library's.
            QStringLiteral("properties dialog: Lesezeichen-Eigenschaften|Name:|Adresse:|"
                           "Kommentar:|Aktualisieren|Cancel|Lesezeichen"),
            QStringLiteral("add dialog: Lesezeichen hinzufügen|Name:|Adresse:|Kommentar:|"
                           "Hinzufügen|Cancel|&Neuer Ordner...|Lesezeichen"),
        };
        const QStringList english = {
            QStringLiteral("menu: &Add Bookmark|Bookmark Tabs as Folder...|New Bookmark "
                           "Folder...|A|F"),
            QStringLiteral("folder: B|Open Folder in Tabs|&Add Bookmark|Bookmark Tabs as "
                           "Folder...|New Bookmark Folder..."),
            QStringLiteral("browser: &Add Bookmark|Bookmark Tabs as Folder...|New Bookmark "
                           "Folder...|A|F"),
            QStringLiteral("bookmark context: Open in New Window|Open in New Tab|Add Bookmark "
                           "Here|Copy Link Address|Properties|Delete Bookmark"),
            QStringLiteral("folder context: Open Folder in Tabs|Add Bookmark Here|Open Folder in "
                           "Bookmark Editor|Properties|Delete Folder"),
            QStringLiteral("properties dialog: Bookmark Properties|Name:|Location:|Comment:|"
                           "Update|Cancel|Bookmarks"),
            QStringLiteral("add dialog: Add Bookmark|Name:|Location:|Comment:|Add|Cancel|&New "
                           "Folder...|Bookmarks"),
        };
        QTest::newRow("German") << QStringLiteral("de_DE.UTF-8") << true << german;
        QTest::newRow("Austrian German") << QStringLiteral("de_AT.UTF-8") << true << german;
        QTest::newRow("unknown locale") << QStringLiteral("xx_YY.UTF-8") << true << english;
        QTest::newRow("no catalogue at all") << QStringLiteral("de_DE.UTF-8") << false << english;
    }

    void menusAndDialogs()
    {
        QFETCH(QString, locale);
        QFETCH(bool, catalogues);
        QFETCH(QStringList, expected);
        QTemporaryDir empty;
        const QString output = run(QStringLiteral(VEL_MENU_PROBE_PATH), locale,
            catalogues ? QStringLiteral(VEL_CATALOGUES_DIR) : empty.path());
        // Nothing said besides the report: no warning, no error.
        QCOMPARE(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    }
};

VELTEST_MAIN(TestCatalogueLoader)
#include "tst_catalogueloader.moc"
