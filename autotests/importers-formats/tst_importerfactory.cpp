/*
 * Checks the importers as callers get them, through VelBookmarkImporterBase::factory() and a type
 * string. The tests cover the class a string gives, the decoding of HTML bytes, a FIFO as source,
 * the dialog that asks for a location, and the error left after parsing. Imports are watched
 * through eventsOf() or EventRecorder, which turn the importer's signals into a list of strings.
 * Some tests change state of the whole process, namely the locale codec and the message handler,
 * and put it back; the dialog test also makes directories in the home directory.
 */
#include "formattest.h"
#include "veltest.h"

#include <veliebookmarkimporterimpl.h>
#include <velmozillabookmarkimporterimpl.h>
#include <velnsbookmarkimporterimpl.h>
#include <veloperabookmarkimporterimpl.h>
#include <velxbelbookmarkimporterimpl.h>

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QThread>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace FormatTest;

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one of the same name.
class TestImporterFactory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void types_data();
    void types();
    void htmlDecoding();
    void fifoDoesNotBlock_data();
    void fifoDoesNotBlock();
    void defaultLocations_data();
    void defaultLocations();
    void outcome_data();
    void outcome();
};

// An empty class name means the factory must return null for that type.
void TestImporterFactory::types_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("className");

    QTest::newRow("netscape") << QStringLiteral("netscape")
                              << QByteArray("VelNSBookmarkImporterImpl");
    QTest::newRow("mozilla") << QStringLiteral("mozilla")
                             << QByteArray("VelMozillaBookmarkImporterImpl");
    QTest::newRow("xbel") << QStringLiteral("xbel") << QByteArray("VelXBELBookmarkImporterImpl");
    QTest::newRow("ie") << QStringLiteral("ie") << QByteArray("VelIEBookmarkImporterImpl");
    QTest::newRow("opera") << QStringLiteral("opera") << QByteArray("VelOperaBookmarkImporterImpl");
    QTest::newRow("chromium") << QStringLiteral("chromium")
                              << QByteArray("VelChromiumBookmarkImporterImpl");
    QTest::newRow("firefox") << QStringLiteral("firefox")
                             << QByteArray("VelFirefoxBookmarkImporterImpl");
    // From here on the strings must be refused. The match is exact, so another case, a trailing
    // space or a browser's common name is not accepted.
    QTest::newRow("chrome") << QStringLiteral("chrome") << QByteArray();
    QTest::newRow("capital F") << QStringLiteral("Firefox") << QByteArray();
    QTest::newRow("capital N") << QStringLiteral("Netscape") << QByteArray();
    QTest::newRow("upper case") << QStringLiteral("XBEL") << QByteArray();
    QTest::newRow("trailing space") << QStringLiteral("opera ") << QByteArray();
    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("unknown") << QStringLiteral("safari") << QByteArray();
}

void TestImporterFactory::types()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, className);

    const std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (className.isEmpty()) {
        // A refused type gives a null pointer, not a default importer, so callers have to check
        // before use.
        QVERIFY(!importer);
        return;
    }
    QVERIFY(importer);
    // The meta-object gives the class of the object itself, so each importer needs its own
    // Q_OBJECT; without it the name of a base class would appear here.
    QCOMPARE(QByteArray(importer->metaObject()->className()), className);
    QVERIFY(importer->fileName().isEmpty());
    // No QObject parent, so the unique_ptr is the only owner and nothing else deletes the
    // importer.
    QCOMPARE(importer->parent(), nullptr);
}

void TestImporterFactory::htmlDecoding()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    // The byte E9 is an accented e in Latin-1. In UTF-8 it would start a three-byte sequence, but
    // "<" follows, so the file is not valid UTF-8.
    writeFile(path,
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
        "<DT><A HREF=\"http://x/\">Caf\xE9</A>\n</DL><p>\n");

    // The locale codec is global to the process and is kept here to be put back.
    QTextCodec *const previous = QTextCodec::codecForLocale();
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const std::unique_ptr<VelBookmarkImporterBase> netscape(
        VelBookmarkImporterBase::factory(QStringLiteral("netscape")));
    const std::unique_ptr<VelBookmarkImporterBase> mozilla(
        VelBookmarkImporterBase::factory(QStringLiteral("mozilla")));
    const QStringList fromNetscape = eventsOf(netscape.get(), path);
    const QStringList fromMozilla = eventsOf(mozilla.get(), path);
    // Restored before the comparisons, since a failing QCOMPARE returns at once and would leave
    // the codec changed for later tests.
    QTextCodec::setCodecForLocale(previous);

    // A Netscape 4 file in Latin-1 under a UTF-8 locale: "netscape" sees it
    // is no UTF-8, "mozilla" reads UTF-8 whatever the bytes.
    QCOMPARE(fromNetscape,
        QStringList({ QStringLiteral("B|Caf\u00e9|http://x/"), QStringLiteral("E") }));
    // The byte that is no UTF-8 becomes the replacement character U+FFFD; the import still goes on
    // to the end.
    QCOMPARE(
        fromMozilla, QStringList({ QStringLiteral("B|Caf\ufffd|http://x/"), QStringLiteral("E") }));
}

// "ie" has no row because its source is a directory, not a file to open.
void TestImporterFactory::fifoDoesNotBlock_data()
{
    QTest::addColumn<QString>("type");
    for (const char *type : { "netscape", "mozilla", "opera", "chromium", "firefox", "xbel" })
        QTest::newRow(type) << QString::fromLatin1(type);
}

void TestImporterFactory::fifoDoesNotBlock()
{
    // Dynamic menus and the import dialog hand over whatever path they have.
    QFETCH(QString, type);
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("bookmarks")));
    // mkfifo() returns 0 on success. Nothing opens the FIFO for writing, so a plain blocking open
    // for reading would wait without end.
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    EventRecorder recorder;
    recorder.connectTo(importer.get());
    importer->setFileName(QFile::decodeName(fifo));

    // The importer has to say why it gives up: Qt Test fails the test if an announced message does
    // not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("it is a FIFO")));
    // Parsed in a thread of its own so that the test can stop waiting for an import that hangs.
    const std::unique_ptr<QThread> thread(QThread::create([&] { importer->parse(); }));
    thread->start();
    // False when five seconds pass before the thread ends.
    const bool ended = thread->wait(5000);
    // The thread uses the importer, so it has to be ended even in the failing case before the
    // locals go away. O_NONBLOCK keeps this open from waiting in turn when nobody is reading.
    if (!ended) {
        // A writer that comes and goes lets a waiting reader end.
        ::close(::open(fifo.constData(), O_WRONLY | O_NONBLOCK));
        QVERIFY(thread->wait(5000));
    }
    // Checked after the release, so an import that ended only with that help still fails.
    QVERIFY2(ended, "the import waited for a writer on the FIFO");
    QCOMPARE(recorder.events, QStringList());
}

// A file mode of -1 stands for a directory chooser; an empty directory or filter list means that
// value is not compared.
void TestImporterFactory::defaultLocations_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("forSaving");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("acceptMode");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("filters");

    const QString opera = QDir::homePath() + QStringLiteral("/.opera");
    const QStringList operaFilter { QStringLiteral("Opera Bookmark Files (*.adr)") };
    QTest::newRow("opera, open") << QStringLiteral("opera") << false
                                 << int(QFileDialog::ExistingFile) << int(QFileDialog::AcceptOpen)
                                 << opera << operaFilter;
    // Saving differs from opening in two values: the file need not exist yet, and the dialog's
    // accept mode is for saving.
    QTest::newRow("opera, save") << QStringLiteral("opera") << true << int(QFileDialog::AnyFile)
                                 << int(QFileDialog::AcceptSave) << opera << operaFilter;
    QTest::newRow("chromium, save")
        << QStringLiteral("chromium") << true << int(QFileDialog::AnyFile)
        << int(QFileDialog::AcceptSave) << QDir::homePath() + QStringLiteral("/.config")
        << QStringList { QStringLiteral("Chromium Bookmark Files (Bookmarks)") };
    QTest::newRow("firefox, save")
        << QStringLiteral("firefox") << true << int(QFileDialog::AnyFile)
        << int(QFileDialog::AcceptSave) << QDir::homePath() + QStringLiteral("/.mozilla/firefox")
        << QStringList { QStringLiteral("Firefox Bookmark Backups (*.json)") };
    // A directory chooser: its mode is the one for directories only.
    QTest::newRow("ie") << QStringLiteral("ie") << true << -1 << int(QFileDialog::AcceptOpen)
                        << QString() << QStringList();
}

// The dialogs are modal: a timer looks at the one that opened and cancels it.
void TestImporterFactory::defaultLocations()
{
    QFETCH(QString, type);
    QFETCH(bool, forSaving);
    QFETCH(int, fileMode);
    QFETCH(int, acceptMode);
    QFETCH(QString, directory);
    QFETCH(QStringList, filters);

    // The rows expect the dialogs to start in these directories, so they have to exist first.
    for (const char *dir : { "/.opera", "/.config", "/.mozilla/firefox" })
        QVERIFY(QDir().mkpath(QDir::homePath() + QLatin1String(dir)));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The dialog is expected to take the active window as its parent, which is compared below.
    QApplication::setActiveWindow(&window);

    const std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    // Only look and cancel in the timer: a failing check there would return
    // before the dialog is closed.
    bool seen = false;
    // Filled in by the timer, because the dialog cannot be asked any more once
    // findDefaultLocation() has returned.
    QWidget *parent = nullptr;
    int seenFileMode = -1;
    bool dirsOnly = false;
    int seenAcceptMode = -1;
    QString seenDirectory;
    QStringList seenFilters;
    QTimer timer;
    // The timer repeats, so it does not matter how long the dialog takes to appear: a tick with no
    // modal widget does nothing.
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            seen = true;
            parent = dialog->parentWidget();
            seenFileMode = dialog->fileMode();
            seenAcceptMode = dialog->acceptMode();
            seenDirectory = dialog->directory().absolutePath();
            seenFilters = dialog->nameFilters();
            dirsOnly = dialog->testOption(QFileDialog::ShowDirsOnly);
        }
        // Closes any modal widget, not just a file dialog. An unexpected one would otherwise block
        // the test; this way seen stays false and the test fails below.
        if (modal)
            modal->close();
    });
    // Started before the call below, which returns only when the dialog is closed; the ticks
    // arrive through the dialog's own event loop.
    timer.start();
    // The offscreen platform says so for every dialog it shows.
    QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
    // A cancelled dialog gives an empty path.
    QCOMPARE(importer->findDefaultLocation(forSaving), QString());
    timer.stop();

    QVERIFY(seen);
    QCOMPARE(parent, &window);
    if (fileMode >= 0)
        QCOMPARE(seenFileMode, fileMode);
    // For "ie" the option to show directories only must be set, for the rows with a file mode it
    // must not.
    QCOMPARE(dirsOnly, fileMode < 0);
    QCOMPARE(seenAcceptMode, acceptMode);
    if (!directory.isEmpty())
        QCOMPARE(seenDirectory, directory);
    if (!filters.isEmpty())
        QCOMPARE(seenFilters, filters);
}

// Drops the library's log lines while it lives.
class QuietLibrary
{
public:
    // Only one instance may live at a time: a second would store filter() itself as the previous
    // handler, and filter() would then call itself without end.
    QuietLibrary() { s_previous = qInstallMessageHandler(filter); }
    ~QuietLibrary() { qInstallMessageHandler(s_previous); }

private:
    static void filter(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        // Messages of other categories go on to the handler that was there before, so Qt Test
        // still sees them.
        if (qstrcmp(context.category, "vf.bookmarks") != 0)
            s_previous(type, context, message);
    }
    // Static because a message handler is a plain function without an object to keep it in.
    static QtMessageHandler s_previous;
};
QtMessageHandler QuietLibrary::s_previous = nullptr;

void TestImporterFactory::outcome_data()
{
    // What each importer says of a source it cannot read, one of another
    // kind, and one it reads; the importer's log lines are not the outcome.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("source"); // "missing", "directory", or a file's content
    QTest::addColumn<int>("code");
    const QString page = QStringLiteral("<html><body><p>Hello<br></body></html>\n");
    // Adds two rows for a type: a path that does not exist, which is NotFoundError for each
    // importer, and the web page with the given code.
    const auto both = [&](const char *type, VelError::Code other) {
        const QString name = QLatin1String(type);
        QTest::addRow("%s, missing", type)
            << name << QStringLiteral("missing") << int(VelError::NotFoundError);
        QTest::addRow("%s, a web page", type) << name << page << int(other);
    };
    // The page is HTML without bookmarks, which the HTML importers read as an empty result and not
    // as an error.
    both("netscape", VelError::NoError);
    both("mozilla", VelError::NoError);
    both("opera", VelError::FormatError);
    both("chromium", VelError::FormatError);
    both("firefox", VelError::FormatError);
    // The page leaves its p and br elements open, so it is not well-formed XML either.
    both("xbel", VelError::FormatError);
    // This importer wants a directory, so a plain file counts as not found and not as a wrong
    // format.
    both("ie", VelError::NotFoundError);
    // The string holds the character U+00FF, which outcome() writes as the single byte FF. That
    // byte occurs in no valid UTF-8 text.
    QTest::newRow("chromium, invalid UTF-8")
        << QStringLiteral("chromium") << QStringLiteral("{\"roots\": {\"\xff\": 1}}")
        << int(VelError::FormatError);
    // Valid JSON is not enough; the object must have the roots.
    QTest::newRow("chromium, JSON without roots")
        << QStringLiteral("chromium") << QStringLiteral("{\"a\": 1}") << int(VelError::FormatError);
    // The directory is empty: nothing to import is still a success.
    QTest::newRow("ie, a directory")
        << QStringLiteral("ie") << QStringLiteral("directory") << int(VelError::NoError);
    QTest::newRow("opera, a hotlist")
        << QStringLiteral("opera")
        << QStringLiteral("Opera Hotlist version 2.0\nOptions: encoding = utf8\n\n#URL\n\tNAME=a\n")
        << int(VelError::NoError);
    QTest::newRow("xbel, a collection")
        << QStringLiteral("xbel") << QStringLiteral("<xbel><bookmark href=\"http://a/\"/></xbel>")
        << int(VelError::NoError);
}

void TestImporterFactory::outcome()
{
    QFETCH(QString, type);
    QFETCH(QString, source);
    QFETCH(int, code);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("source"));
    // For "missing" neither branch applies and the path is left without a file.
    if (source == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(path));
    else if (source != QLatin1String("missing"))
        writeFile(path, source.toLatin1().replace("\xc3\xbf", "\xff"));
    // Lives to the end of the function, so lines logged while parsing are dropped too.
    const QuietLibrary quiet;
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    // The events are not looked at; the call is here for the error state it leaves in the
    // importer.
    eventsOf(importer.get(), path);
    QCOMPARE(int(importer->error()), code);
    // An error text has to be there exactly when there is an error, so callers may test either
    // one.
    QCOMPARE(importer->errorString().isEmpty(), code == VelError::NoError);
    QCOMPARE(importer->lastError().reason(), importer->errorString());
}

VELTEST_MAIN(TestImporterFactory)
#include "tst_importerfactory.moc"
