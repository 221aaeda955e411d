// The command-line tool, run as a user runs it: a process on a collection file.

#include "veltest.h"

#include <velbookmark.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// A small tmpfs over a directory for as long as it lives; problem() says why
// there is none.
class SmallFileSystem
{
public:
    // Both failure paths leave a text in m_problem instead of failing the test, so the caller can
    // choose to skip. The path is encoded once to bytes because the system calls here and below
    // take a plain char pointer.
    explicit SmallFileSystem(const QString &dir)
        : m_path(QFile::encodeName(dir))
    {
        // Checked before mkpath, so a run without root leaves no directory behind.
        if (geteuid() != 0)
            m_problem = QStringLiteral("mounting a small tmpfs needs root");
        else if (!QDir().mkpath(dir)
            || mount("tmpfs", m_path.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") != 0)
            m_problem = QStringLiteral("cannot mount a tmpfs here: ")
                + QString::fromLocal8Bit(std::strerror(errno));
    }
    // An empty m_problem means the constructor did mount something, and only then is there
    // anything to undo. MNT_DETACH takes the mount out of the tree even while a file in it is
    // still open, so that the temporary directory around it can be deleted later.
    ~SmallFileSystem()
    {
        if (m_problem.isEmpty())
            umount2(m_path.constData(), MNT_DETACH);
    }
    // Empty once the mount has succeeded; fillLeaving() makes sense only then, since otherwise it
    // would measure and fill the file system that holds the directory.
    QString problem() const { return m_problem; }

    // Fills it until bytes are left, with a file of its own.
    bool fillLeaving(qint64 bytes) const
    {
        struct statvfs fs;
        if (statvfs(m_path.constData(), &fs) != 0)
            return false;
        // Free blocks times their size gives the free bytes, less what is to remain. With 75 free
        // blocks of 4096 bytes and 65536 bytes to leave, the filler gets 307200 - 65536 = 241664
        // bytes.
        const qint64 size = qint64(fs.f_bavail) * qint64(fs.f_frsize) - bytes;
        // A size of zero or less means that less is free than should remain. That counts as
        // failure, because the test after it would run under the wrong conditions.
        return size > 0
            && VelTest::writeFile(
                QFile::decodeName(m_path) + QStringLiteral("/.filler"), QByteArray(int(size), 'x'));
    }

private:
    QByteArray m_path;
    // Both the reason shown to the user and the state of the object: the destructor reads it to
    // decide whether to unmount.
    QString m_problem;
};

} // namespace

// Each test function drives the real executable through run() and judges it by exit status, the
// two output streams and the files left behind. Nothing is kept in memory between two commands:
// what one command did reaches the next only through the collection file in m_dir, so the order of
// run() calls within a test fixes the addresses that later calls use.
class TestTool : public QObject
{
    Q_OBJECT

private:
    // What one finished process left: its exit status and both output streams, decoded as UTF-8.
    struct Result
    {
        // Stays apart from the 0 and 1 that the tests expect, so a crash or a timeout cannot pass
        // for an ordinary failure of a command.
        int code = -1;
        QString out;
        QString err;
    };

    // Puts --file with the test's own collection in front of the arguments. Some rows pass a
    // second --file among their arguments and count on the later one winning. Without a locale the
    // tool inherits the environment of the test, including the temporary HOME.
    Result run(const QStringList &arguments, const QString &locale = QString())
    {
        QProcess process;
        if (!locale.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("LC_ALL"), locale);
            environment.insert(QStringLiteral("LANG"), locale);
            // LANGUAGE outranks LC_ALL when translations are looked up, so a value inherited from
            // the developer's session could select another language than the one asked for.
            environment.remove(QStringLiteral("LANGUAGE"));
            // Replaces the search path instead of extending it, so that translations installed on
            // the system are not picked up through it in place of those just built.
            environment.insert(QStringLiteral("XDG_DATA_DIRS"), QStringLiteral(VEL_CATALOGUES_DIR));
            process.setProcessEnvironment(environment);
        }
        // Lets the tests name files relatively, such as out.html, and find the same short names in
        // the tool's messages.
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(VEL_TOOL_PATH),
            QStringList { QStringLiteral("--file"), collection() } + arguments);
        // Gives the tool an end of input at once; should it read standard input, it would
        // otherwise wait until the timeout.
        process.closeWriteChannel();
        // A process that hangs is killed after 30 seconds. The second wait collects it, so that
        // exitStatus() reports a crash and the result carries code -1.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
        }
        Result result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // Only the path: init() does not create the file, so a test that runs no changing command can
    // check that it is still missing.
    QString collection() const { return m_dir->filePath(QStringLiteral("bookmarks.xml")); }

    // Gives an empty array for a missing file as well as for an empty one, so a comparison of
    // before and after means something only once a collection exists.
    QByteArray collectionBytes() const
    {
        QFile file(collection());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A collection of: /0 "Work" folder with /0/0 "Docs", /1 "News", a separator /2.
    void makeCollection()
    {
        // The three commands leave two entries at the top level, /0 with its child /0/0 and /1, so
        // the next entry a test adds there becomes /2. A failed QVERIFY marks the test as failed
        // but returns only from this helper, not from its caller.
        QVERIFY(run({ QStringLiteral("mkdir"), QStringLiteral("Work") }).code == 0);
        // Needs the folder made just before, which is /0 because the collection was empty.
        QVERIFY(run({ QStringLiteral("add"), QStringLiteral("Docs"),
                        QStringLiteral("https://docs.example/a?b=1&c=2"),
                        QStringLiteral("--folder"), QStringLiteral("/0") })
                    .code
            == 0);
        // The ampersands in this title and in the Docs address make the listings and the export
        // round trips depend on correct escaping.
        QVERIFY(run({ QStringLiteral("add"), QStringLiteral("News & Views"),
                        QStringLiteral("https://news.example/") })
                    .code
            == 0);
    }

    // Owns the directory of the current test function; replacing it deletes the previous one with
    // all that the tool wrote there.
    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    // QtTest calls this before each test function and again for each data row, so every row starts
    // without a collection.
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    // Follows one collection through editing, moving and removing. Addresses are positions, so
    // each step shifts those that the next step has to use.
    void editAndList()
    {
        makeCollection();
        Result listed = run({ QStringLiteral("list") });
        QCOMPARE(listed.code, 0);
        // Each level is indented by two spaces, and the ampersands appear unescaped, although the
        // file itself is XML.
        QCOMPARE(listed.out,
            QStringLiteral("/0  folder  Work\n"
                           "  /0/0  bookmark  Docs  <https://docs.example/a?b=1&c=2>\n"
                           "/1  bookmark  News & Views  <https://news.example/>\n"));
        // Several saves have happened by now, so there was an earlier state of the file to keep as
        // a backup.
        QVERIFY(QFile::exists(collection() + QLatin1String(".bak")));

        QCOMPARE(run({ QStringLiteral("edit"), QStringLiteral("/1"), QStringLiteral("--title"),
                         QStringLiteral("News"), QStringLiteral("--url"),
                         QStringLiteral("https://news.example/today") })
                     .code,
            0);
        // The tool prints the new address: Work already holds /0/0, so the entry moved into it
        // becomes /0/1.
        QCOMPARE(run({ QStringLiteral("mv"), QStringLiteral("/1"), QStringLiteral("--folder"),
                         QStringLiteral("/0") })
                     .out,
            QStringLiteral("/0/1\n"));
        // Takes the entry out of Work again and puts it behind the folder, which makes it /1 once
        // more. The JSON checks below rely on that, and on Work being back to one child.
        QCOMPARE(run({ QStringLiteral("mv"), QStringLiteral("/0/1"), QStringLiteral("--after"),
                         QStringLiteral("/0") })
                     .code,
            0);

        listed = run({ QStringLiteral("list"), QStringLiteral("--json") });
        QCOMPARE(listed.code, 0);
        // The listing as JSON is one object for the root with the entries under "children",
        // whereas find in gaps() gives a bare array.
        const QJsonObject root = QJsonDocument::fromJson(listed.out.toUtf8()).object();
        const QJsonArray top = root.value(QStringLiteral("children")).toArray();
        QCOMPARE(top.size(), 2);
        QCOMPARE(
            top.at(1).toObject().value(QStringLiteral("address")).toString(), QStringLiteral("/1"));
        QCOMPARE(
            top.at(1).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("News"));
        QCOMPARE(top.at(1).toObject().value(QStringLiteral("url")).toString(),
            QStringLiteral("https://news.example/today"));
        QCOMPARE(top.at(0).toObject().value(QStringLiteral("children")).toArray().size(), 1);

        // Removing the folder takes Docs with it, and News moves up from /1 to /0.
        QCOMPARE(run({ QStringLiteral("rm"), QStringLiteral("/0") }).code, 0);
        QCOMPARE(run({ QStringLiteral("list") }).out,
            QStringLiteral("/0  bookmark  News  <https://news.example/today>\n"));
    }

    // A URL with its scheme is stored as typed; one without is completed.
    void urlsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // The typed text doubles as the name of the row, so a failure shows the address it was
        // about.
        auto row = [](const char *typed, const char *stored) {
            QTest::newRow(typed) << QString::fromUtf8(typed) << QString::fromUtf8(stored);
        };
        // The lone percent sign is not a valid escape, so passing this through a normalising URL
        // class could change it. The row expects the text back character for character; the two
        // rows below do the same with the %s placeholder of search addresses.
        row("javascript:var%20y='%'", "javascript:var%20y='%'");
        row("https://x.example/?q=%s", "https://x.example/?q=%s");
        row("http://%s.example.com/", "http://%s.example.com/");
        row("example.com/a b", "http://example.com/a%20b");
        // The part before the colon looks like a scheme but is a host name with a port, so this
        // one has to be completed too.
        row("localhost:8080", "http://localhost:8080");
    }
    void urlsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(run({ QStringLiteral("add"), QStringLiteral("T"), typed }).code, 0);
        // The stored text may itself hold %20 or %s. That is harmless, because the single arg()
        // call looks for markers in the pattern only, not in what it inserts.
        QCOMPARE(run({ QStringLiteral("list") }).out,
            QStringLiteral("/0  bookmark  T  <%1>\n").arg(stored));
        QCOMPARE(run({ QStringLiteral("edit"), QStringLiteral("/0"), QStringLiteral("--url"),
                         typed + QLatin1Char('#') })
                     .code,
            0);
        QCOMPARE(run({ QStringLiteral("list") }).out,
            QStringLiteral("/0  bookmark  T  <%1#>\n").arg(stored));
    }

    void findAndVisit()
    {
        makeCollection();
        // The capitals show that the search ignores case. The match is printed with its full
        // address but without the indentation it has in a listing.
        Result found = run({ QStringLiteral("find"), QStringLiteral("DOCS") });
        QCOMPARE(found.code, 0);
        QCOMPARE(
            found.out, QStringLiteral("/0/0  bookmark  Docs  <https://docs.example/a?b=1&c=2>\n"));
        // Finding nothing gives exit status 1, the same as an error, so a script can test for a
        // match.
        QCOMPARE(run({ QStringLiteral("find"), QStringLiteral("nothing-like-it") }).code, 1);

        Result visited = run({ QStringLiteral("visit"), QStringLiteral("https://news.example/") });
        QCOMPARE(visited.code, 0);
        QCOMPARE(visited.out, QStringLiteral("1 bookmark visited\n"));
        QVERIFY(collectionBytes().contains("visit_count"));
        // An address that is not in the collection is reported as a count of zero, in the plural
        // form.
        QCOMPARE(run({ QStringLiteral("visit"), QStringLiteral("https://elsewhere/") }).out,
            QStringLiteral("0 bookmarks visited\n"));
    }

    void exportAndImport_data()
    {
        // The ie type has a directory as its destination, hence the name without a suffix; the
        // others write a single file.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("destination");
        QTest::newRow("netscape") << QStringLiteral("netscape") << QStringLiteral("out.html");
        QTest::newRow("mozilla") << QStringLiteral("mozilla") << QStringLiteral("out.html");
        QTest::newRow("opera") << QStringLiteral("opera") << QStringLiteral("out.adr");
        QTest::newRow("ie") << QStringLiteral("ie") << QStringLiteral("Favorites");
    }

    // Every exporter writes a file the matching importer reads back whole.
    void exportAndImport()
    {
        QFETCH(QString, type);
        QFETCH(QString, destination);
        makeCollection();
        const Result exported = run({ QStringLiteral("export"), type, destination });
        // Compared before the exit status, so that a failing export shows its own message in the
        // test log.
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.code, 0);
        QVERIFY(QFileInfo::exists(m_dir->filePath(destination)));
        // The side copy is for a file that an export replaces, and here the destination did not
        // exist before.
        QVERIFY(!QFileInfo::exists(m_dir->filePath(destination + QLatin1String(".beforeorv"))));

        // makeCollection() fills /0 and /1, so the new folder is /2, the target of the import
        // below.
        QCOMPARE(run({ QStringLiteral("mkdir"), QStringLiteral("Imported") }).out,
            QStringLiteral("/2\n"));
        const Result imported = run({ QStringLiteral("import"), type, destination,
            QStringLiteral("--folder"), QStringLiteral("/2") });
        QCOMPARE(imported.code, 0);
        // Docs and News & Views are the 2 bookmarks and Work is the 1 folder; the receiving folder
        // is not counted.
        QCOMPARE(imported.out,
            QStringLiteral("imported 2 bookmarks in 1 folder into /2 \"Imported\"\n"));
        const QString listed = run({ QStringLiteral("list"), QStringLiteral("/2") }).out;
        QVERIFY2(listed.contains(QLatin1String("/2/0  folder  Work")), qPrintable(listed));
        QVERIFY2(listed.contains(QLatin1String("Docs  <https://docs.example/a?b=1&c=2>")),
            qPrintable(listed));
        QVERIFY2(listed.contains(QLatin1String("News & Views  <https://news.example/>")),
            qPrintable(listed));
    }

    void errors_data()
    {
        // Every failing command: exit status 1, one line naming what failed
        // and, where the system said why, its reason. Each row runs on the
        // collection of makeCollection() with the files of makeFixtures().
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // The system's own wording, fetched here rather than written out, because it depends on
        // the locale. It matches the tool's text since run() passes the environment of the test on
        // when no locale is given.
        const QString enoent = qt_error_string(ENOENT);
        // The message is only the start of what is expected, as errors() compares with
        // startsWith(). A row that ends in a line break fixes the whole line; one without leaves
        // the rest open, for instance where a parser or a path adds its own words.
        auto row = [](const char *name, std::initializer_list<const char *> arguments,
                       const QString &message) {
            QStringList list;
            for (const char *argument : arguments)
                list << QString::fromUtf8(argument);
            QTest::newRow(name) << list << QStringLiteral("velbookmarks: ") + message;
        };
        row("no entry", { "rm", "/9/1" }, QStringLiteral("no entry at /9/1\n"));
        row("bad address", { "list", "/x" }, QStringLiteral("bad address \"/x\""));
        row("negative address", { "rm", "/-1" }, QStringLiteral("bad address \"/-1\""));
        // /1 is the bookmark News & Views, so it exists but cannot take a child.
        row("not a folder", { "add", "t", "http://t/", "--folder", "/1" },
            QStringLiteral("/1 is not a folder\n"));
        row("unknown command", { "frobnicate" }, QStringLiteral("unknown command"));
        row("no command", {}, QStringLiteral("no command given"));
        row("unknown importer", { "import", "lynx", "x" },
            QStringLiteral("unknown importer type \"lynx\" (known: xbel,"));
        row("unknown exporter", { "export", "lynx", "x" },
            QStringLiteral("unknown exporter type \"lynx\""));
        row("missing import file", { "import", "netscape", "missing.html" },
            QStringLiteral("cannot import missing.html: %1\n").arg(enoent));
        // The dot is the working directory that run() sets, so it exists and can be read, but not
        // as a file.
        row("directory as a file", { "import", "netscape", "." },
            QStringLiteral("cannot import .: it is not a regular file\n"));
        // Names the collection itself, which at this point is an ordinary file that exists.
        row("file as a favorites directory", { "import", "ie", "bookmarks.xml" },
            QStringLiteral("cannot import bookmarks.xml: it is not a directory\n"));
        row("web page as chromium", { "import", "chromium", "page.html" },
            QStringLiteral("cannot import page.html: "));
        row("web page as opera", { "import", "opera", "page.html" },
            QStringLiteral("cannot import page.html: "));
        row("damaged JSON", { "import", "chromium", "broken.json" },
            QStringLiteral("cannot import broken.json: "));
        row("invalid UTF-8", { "import", "chromium", "latin1.json" },
            QStringLiteral("cannot import latin1.json: "));
        row("damaged database", { "import", "firefox", "places.sqlite" },
            QStringLiteral("cannot import places.sqlite: "));
        row("damaged backup", { "import", "firefox", "backup.jsonlz4" },
            QStringLiteral("cannot import backup.jsonlz4: "));
        // This --file comes after the one that run() adds and has to replace it.
        row("list of a damaged collection", { "--file", "damaged.xml", "list" },
            QStringLiteral("cannot read collection "));
        // dir.xml is a directory. Taking away read permission would not do here, since root may
        // read such a file anyway.
        row("find in an unreadable collection", { "--file", "dir.xml", "find", "x" },
            QStringLiteral("cannot read collection "));
        // out.html exists already, and errors() checks that it keeps its bytes: the collection has
        // to be read before the destination is touched.
        row("export of an unreadable collection",
            { "--file", "dir.xml", "export", "netscape", "out.html" },
            QStringLiteral("cannot read collection "));
        row("add to a damaged collection", { "--file", "damaged.xml", "add", "x", "http://x/" },
            QStringLiteral("cannot read collection "));
        row("export into a missing directory", { "export", "netscape", "none/out.html" },
            QStringLiteral("cannot export to none/out.html: %1\n").arg(enoent));
        row("export over a directory", { "export", "opera", "dir.xml" },
            QStringLiteral("cannot export to dir.xml: "));
        row("mv without target", { "mv", "/0" }, QStringLiteral("mv takes ADDRESS and one of"));
        // /0/0 is the bookmark Docs inside /0, so the command is refused because its target is no
        // folder.
        row("mv into itself", { "mv", "/0", "--folder", "/0/0" },
            QStringLiteral("/0/0 is not a folder\n"));
        row("url of a folder", { "edit", "/0", "--url", "http://x/" },
            QStringLiteral("/0 is a folder and has no URL\n"));
        row("edit without a change", { "edit", "/1" },
            QStringLiteral("edit needs --title or --url"));
        row("extra argument", { "rm", "/1", "/0" },
            QStringLiteral("usage: velbookmarks rm ADDRESS"));
        // Refused only without --force; gaps() adds the same address with it.
        row("URL already there", { "add", "again", "https://news.example/" },
            QStringLiteral("https://news.example/ is bookmarked already, at /1"));
        row("bad regular expression", { "find", "--regex", "(" },
            QStringLiteral("not a valid regular expression"));
        row("unknown option", { "list", "--colour" }, QStringLiteral("Unknown option 'colour'.\n"));
        // Folders read below the deepest folder allowed are not made.
        QTest::newRow("only folders, into the deepest folder")
            << QStringList { QStringLiteral("--file"), QStringLiteral("deep.xml"),
                   QStringLiteral("import"), QStringLiteral("netscape"),
                   QStringLiteral("folders.html"), QStringLiteral("--folder"),
                   QStringLiteral("/0").repeated(VelBookmark::MaxNestingDepth) }
            << QStringLiteral("velbookmarks: cannot import folders.html: 0 bookmarks and 1 folder "
                              "read, none of them could be stored\n");
    }

    // Files for the failures: other programs' files that are damaged or of
    // another kind, collections that cannot be read, an earlier export.
    void makeFixtures()
    {
        // The file is closed when the lambda ends, so its bytes are on disk before the tool
        // starts. A failed QVERIFY leaves only the lambda.
        auto put = [this](const char *name, const QByteArray &bytes) {
            QFile file(m_dir->filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        put("page.html", "<html><body><p>Hello<br></body></html>\n");
        // Ends right after a colon, so the JSON is valid up to there and then has no value.
        put("broken.json", "{\"roots\": {\"bookmark_bar\": ");
        // The byte E9 is an accented e in Latin-1, but in UTF-8 it starts a sequence that the
        // following quote cannot continue.
        put("latin1.json", "{\"roots\": {\"bookmark_bar\": {\"name\": \"Caf\xe9\"}}}");
        // The explicit lengths, 16 here and 12 in the next line, keep the zero bytes at which a
        // plain C string would end. The file starts like a real database and is filler from there
        // on, so a check of its first bytes alone would accept it.
        put("places.sqlite", QByteArray("SQLite format 3\0", 16) + QByteArray(4096, '\xa5'));
        put("backup.jsonlz4", QByteArray("mozLz40\0\x10\0\0\0", 12) + "garbage");
        put("damaged.xml", "<xbel><bookmark href=\"http://a/\"><title>cut");
        // errors() compares this file with the same text after each command, so the two must be
        // changed together.
        put("out.html", "an earlier export\n");
        QByteArray deep = "<xbel>";
        // Nests folders exactly as deep as allowed. The collection is therefore valid, but its
        // innermost folder has no room for another folder below it.
        for (int depth = 0; depth < VelBookmark::MaxNestingDepth; ++depth)
            deep += "<folder><title>f</title>";
        put("deep.xml",
            deep + QByteArray("</folder>").repeated(VelBookmark::MaxNestingDepth) + "</xbel>\n");
        // One empty folder and no bookmark. Imported into the innermost folder of deep.xml,
        // nothing of it can be stored, which is the case of the last row.
        put("folders.html",
            "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n<DT><H3>Empty</H3>\n<DL><p>\n</DL><p>\n"
            "</DL><p>\n");
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("dir.xml")));
    }

    // Each error is one line on stderr, exit status 1, and nothing changed:
    // neither the collection nor an earlier export nor another file.
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        makeCollection();
        makeFixtures();
        // Taken after the fixtures are written, so that any difference later comes from the
        // command alone.
        const QByteArray before = collectionBytes();
        const QString deep = m_dir->filePath(QStringLiteral("deep.xml"));
        const QByteArray deepBefore = VelTest::readFile(deep);
        const QStringList filesBefore
            = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const Result result = run(arguments);
        QCOMPARE(result.code, 1);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        // The prefix check above does not see what follows; this one rejects a second line, such
        // as a usage text or a further warning.
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        // Keeps the scoped names of C++ code out of messages meant for users.
        QVERIFY2(!result.err.contains(QLatin1String("::")), qPrintable(result.err));
        QCOMPARE(collectionBytes(), before);
        QCOMPARE(VelTest::readFile(deep), deepBefore);
        QFile earlier(m_dir->filePath(QStringLiteral("out.html")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("an earlier export\n"));
        QStringList filesAfter
            = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The library keeps a copy of a damaged collection it read.
        filesAfter.removeAll(QStringLiteral("damaged.xml.corrupt"));
        QCOMPARE(filesAfter, filesBefore);
    }

    void sideCopyFailureWarns_data()
    {
        // "@" in the arguments and %1 in the warning stand for the small file
        // system. Before the command, filled is large; afterwards its side
        // copy would need more room than is left, the new file much less.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("warning");
        // Taken from the system for the same reason as in errors_data(): the wording follows the
        // locale.
        const QString full = qt_error_string(ENOSPC);
        QTest::newRow("export replacing a large one")
            << QStringList { QStringLiteral("export"), QStringLiteral("netscape"),
                   QStringLiteral("@/out.html") }
            << QStringLiteral("out.html") << QStringLiteral("out.html.beforeorv")
            << QStringLiteral("the replaced file could not be kept as %1/out.html.beforeorv: ")
                + full;
        // Removing /0 drops a thousand bookmarks and keeps one. The new collection is therefore
        // tiny and fits, while the backup of the old one, over 200 KB, does not.
        QTest::newRow("save after removing most of it")
            << QStringList { QStringLiteral("--file"), QStringLiteral("@/bookmarks.xml"),
                   QStringLiteral("rm"), QStringLiteral("/0") }
            << QStringLiteral("bookmarks.xml") << QStringLiteral("bookmarks.xml.bak")
            << QStringLiteral("collection %1/bookmarks.xml saved, but its backup copy could not "
                              "be written: ")
                + full;
    }

    // A command whose work is done but whose side copy failed (a full disk)
    // exits 0 with one warning naming the copy and the system's reason, and
    // leaves no part of the copy.
    void sideCopyFailureWarns()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, filled);
        QFETCH(QString, copy);
        QFETCH(QString, warning);
        makeCollection();
        const QString small = m_dir->filePath(QStringLiteral("small"));
        // Has to be mounted before the large file is written, or the mount would hide that file.
        // As a local object it is unmounted on each way out, also after a failed check.
        const SmallFileSystem fs(small);
        if (!fs.problem().isEmpty())
            QSKIP(qPrintable(fs.problem()));
        // Some 200 KB: a folder /0 of long addresses, then one bookmark.
        QByteArray large = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel>\n<folder>"
                           "<title>Many</title>\n";
        // Each line has 218 bytes plus the digits of i, which add up to 2890 over the loop: 220890
        // bytes in all, well within the 512 KB file system.
        for (int i = 0; i < 1000; ++i)
            large += "<bookmark href=\"https://many.example/" + QByteArray::number(i) + '/'
                + QByteArray(150, 'p') + "\"><title>m</title></bookmark>\n";
        large += "</folder>\n<bookmark href=\"https://kept.example/\"><title>Kept</title>"
                 "</bookmark>\n</xbel>\n";
        QVERIFY(VelTest::writeFile(small + QLatin1Char('/') + filled, large));
        // Leaves 65536 bytes: too few for a copy of the large file, plenty for the small new one.
        // This has to follow the writing of the large file, because it measures what is free at
        // that moment.
        QVERIFY(fs.fillLeaving(16 * 4096));

        arguments.replaceInStrings(QStringLiteral("@"), small);
        const Result result = run(arguments);
        // Unlike in errors(), the whole of the error output is compared, so a second warning would
        // fail the test.
        const QString expected
            = QStringLiteral("velbookmarks: warning: ") + warning.arg(small) + QLatin1Char('\n');
        QVERIFY2(result.err == expected, qPrintable(result.err));
        QCOMPARE(result.code, 0);
        // The copy breaks off when the disk is full, so its unfinished part has to be deleted
        // again.
        QVERIFY(!QFileInfo::exists(small + QLatin1Char('/') + copy));
        // The command's own work is whole.
        const QByteArray now = VelTest::readFile(small + QLatin1Char('/') + filled);
        // The name of the filled file tells the two rows apart. The export must have replaced the
        // large file with the collection from makeCollection().
        if (filled == QLatin1String("out.html")) {
            QVERIFY2(now.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"), now.constData());
            QVERIFY2(now.contains("News &amp; Views"), now.constData());
        } else {
            // Read back through the tool: with the folder gone, the bookmark behind it has moved
            // from /1 to /0.
            QCOMPARE(run({ QStringLiteral("--file"), small + QStringLiteral("/bookmarks.xml"),
                             QStringLiteral("list") })
                         .out,
                QStringLiteral("/0  bookmark  Kept  <https://kept.example/>\n"));
        }
    }

    // What the tool adds around its commands: a version, warnings that do not
    // stop a command, imports into a folder of their own, searches, and what
    // JSON carries.
    void gaps()
    {
        // Run before makeCollection(), so the version has to be available without any collection.
        Result result = run({ QStringLiteral("--version") });
        QCOMPARE(result.code, 0);
        QVERIFY2(result.out.startsWith(QLatin1String("velbookmarks ")), qPrintable(result.out));
        makeCollection();

        // Becomes /2. An incomplete address is completed with a warning on the error output, and
        // the command still succeeds.
        result = run(
            { QStringLiteral("add"), QStringLiteral("Short"), QStringLiteral("example.org") });
        QCOMPARE(result.code, 0);
        QCOMPARE(result.err,
            QStringLiteral("velbookmarks: warning: \"example.org\" is no complete URL; stored as "
                           "http://example.org\n"));
        // /2 is taken by the entry just added, so this second bookmark of the same address becomes
        // /3.
        result = run({ QStringLiteral("add"), QStringLiteral("Again"),
            QStringLiteral("https://news.example/"), QStringLiteral("--force") });
        QCOMPARE(result.code, 0);
        QCOMPARE(result.out, QStringLiteral("/3\n"));

        // The pattern is in lower case but has to match Docs and Again, so case is ignored here
        // too. Its anchors work only if the title is matched by itself, without the address.
        // Results come in tree order, /0/0 before /3.
        result = run({ QStringLiteral("find"), QStringLiteral("--regex"),
            QStringLiteral("^(docs|again)$"), QStringLiteral("--json") });
        QCOMPARE(result.code, 0);
        const QJsonArray found = QJsonDocument::fromJson(result.out.toUtf8()).array();
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).toObject().value(QStringLiteral("address")).toString(),
            QStringLiteral("/0/0"));

        // Both bookmarks of this address are counted, /1 and the one forced in at /3.
        QCOMPARE(run({ QStringLiteral("visit"), QStringLiteral("https://news.example/") }).out,
            QStringLiteral("2 bookmarks visited\n"));
        result = run({ QStringLiteral("list"), QStringLiteral("/1"), QStringLiteral("--json") });
        const QJsonObject visited = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(visited.value(QStringLiteral("visitCount")).toInt(), 1);
        // A missing value would read as 0 and fail the check.
        QVERIFY(visited.value(QStringLiteral("visited")).toDouble() > 0);

        // An HTML file as browsers write it.
        QFile html(m_dir->filePath(QStringLiteral("from browser.html")));
        QVERIFY(html.open(QIODevice::WriteOnly));
        html.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                   "<DT><A HREF=\"https://k.example/?q=%s\" ADD_DATE=\"1500000000\" "
                   "LAST_MODIFIED=\"1600000000\" SHORTCUTURL=\"k\" TAGS=\"a,b\">K</A>\n"
                   "<DD>About k\n</DL><p>\n");
        html.close();
        result = run({ QStringLiteral("import"), QStringLiteral("netscape"), html.fileName() });
        QCOMPARE(result.code, 0);
        // Without --folder the import makes a folder of its own, here /4, named after the file.
        // The word "from" appears twice because the file name starts with it, and the 0 folders
        // are those found in the file, not the one just made.
        QCOMPARE(result.out,
            QStringLiteral("imported 1 bookmark in 0 folders into /4 \"Imported from from "
                           "browser.html\"\n"
                           "read 1 bookmark, 0 folders, 0 separators; 1 value changed\n"));
        QCOMPARE(run({ QStringLiteral("list"), QStringLiteral("/4") }).out,
            QStringLiteral("/4/0  bookmark  K  <https://k.example/?q=%s>\n"));
    }

    // After an import, what could not be kept: a summary, the whole report
    // with --report, as JSON too.
    void importReport()
    {
        makeCollection();
        QFile html(m_dir->filePath(QStringLiteral("b.html")));
        QVERIFY(html.open(QIODevice::WriteOnly));
        // Built to give known counts: one usable bookmark, one entry without an address, one
        // separator and one folder. The dropped fields are the ICON and the ID of the bookmark and
        // the ID of the folder, which makes 3.
        html.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                   "<DL><p>\n<DT><A HREF=\"http://a/\" ICON=\"data:x\" ID=\"3\">A</A>\n"
                   "<DT><A NAME=\"x\">no URL</A>\n<HR>\n"
                   "<DT><H3 FOLDED ID=\"f\">F</H3>\n<DL><p>\n</DL><p>\n</DL><p>\n");
        html.close();
        const QStringList import { QStringLiteral("import"), QStringLiteral("netscape"),
            html.fileName() };
        // The three imports of this test add up, each making a new folder. The first line of
        // output names a different place each time, so the text checks look only at the end.
        Result result = run(import);
        QCOMPARE(result.code, 0);
        QVERIFY2(result.out.endsWith(QStringLiteral("\nread 1 bookmark, 1 folder, 1 separator; "
                                                    "1 entry skipped; 3 fields dropped\n")),
            qPrintable(result.out));
        result = run(import + QStringList { QStringLiteral("--report") });
        QVERIFY2(
            result.out.endsWith(QStringLiteral("\nskipped: no URL (1)\ndropped: attribute ID (2)\n"
                                               "dropped: icon (1)\n")),
            qPrintable(result.out));
        result = run(import + QStringList { QStringLiteral("--report"), QStringLiteral("--json") });
        QCOMPARE(result.code, 0);
        const QJsonObject report = QJsonDocument::fromJson(result.out.toUtf8()).object();
        QCOMPARE(report.value(QStringLiteral("read")).toObject(),
            QJsonObject({ { QStringLiteral("bookmarks"), 1 }, { QStringLiteral("folders"), 1 },
                { QStringLiteral("separators"), 1 } }));
        QCOMPARE(report.value(QStringLiteral("skipped")).toObject(),
            QJsonObject({ { QStringLiteral("no URL"), 1 } }));
        QCOMPARE(report.value(QStringLiteral("dropped")).toObject(),
            QJsonObject({ { QStringLiteral("attribute ID"), 2 }, { QStringLiteral("icon"), 1 } }));
        // Holds for an empty object as well as for a missing key, since toObject() gives an empty
        // object for both.
        QCOMPARE(report.value(QStringLiteral("changed")).toObject(), QJsonObject());
    }

    // Folders nested deeper than a collection holds are flattened into the
    // deepest one allowed; the summary and the report say so.
    void importReportFlattened()
    {
        makeCollection();
        QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          "charset=UTF-8\">\n<DL><p>\n";
        // Two more than the limit. The summary below expects 1002 folders, so the limit is 1000.
        // The folder made for the import uses one level and leaves 999 for the file: 1002 - 999 =
        // 3 folders are skipped.
        const int levels = VelBookmark::MaxNestingDepth + 2;
        for (int i = 0; i < levels; ++i)
            html += "<DT><H3>d</H3>\n<DL><p>\n";
        html += "<DT><A HREF=\"http://deep/\">deep</A>\n";
        // Runs once more than the loop above, to close the outer list opened in the header too.
        for (int i = 0; i <= levels; ++i)
            html += "</DL><p>\n";
        const QString path = m_dir->filePath(QStringLiteral("deep.html"));
        QVERIFY(VelTest::writeFile(path, html));
        const QStringList import { QStringLiteral("import"), QStringLiteral("netscape"), path };
        // Into a folder of its own: one level less for the file's folders.
        Result result = run(import);
        QCOMPARE(result.code, 0);
        QVERIFY2(result.out.endsWith(QStringLiteral(
                     "\nread 1 bookmark, 1002 folders, 0 separators; 3 entries skipped\n")),
            qPrintable(result.out));
        result = run(import + QStringList { QStringLiteral("--report") });
        QVERIFY2(
            result.out.endsWith(QStringLiteral("\nskipped: folder beyond the nesting limit (3)\n")),
            qPrintable(result.out));
        // The bookmark lies below all the skipped folders, so finding its address shows that they
        // were flattened and not dropped with their content.
        QVERIFY2(collectionBytes().contains("http://deep/"), "the deepest bookmark is kept");
    }

    // The tool speaks the user's language, as the library does: its own
    // words and the library's reason in one message.
    void inGerman()
    {
        makeCollection();
        QFile page(m_dir->filePath(QStringLiteral("page.html")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Hello</body></html>\n");
        page.close();
        const QString german = QStringLiteral("de_DE.UTF-8");
        // The file is passed with its full path, and the message has to repeat it in that form.
        Result result
            = run({ QStringLiteral("import"), QStringLiteral("opera"), page.fileName() }, german);
        QCOMPARE(result.code, 1);
        QCOMPARE(result.err,
            QStringLiteral("velbookmarks: %1 kann nicht importiert werden: es ist keine "
                           "Lesezeichendatei von Opera\n")
                .arg(page.fileName()));
        result = run({ QStringLiteral("visit"), QStringLiteral("https://news.example/") }, german);
        QCOMPARE(result.out, QStringLiteral("1 Lesezeichen besucht\n"));
        result = run({ QStringLiteral("--help") }, german);
        QVERIFY2(result.out.contains(QLatin1String("Befehle:")), qPrintable(result.out));
    }

    // Reading another program's collection leaves its file as it was.
    void readOnlyCommandsNeverWrite()
    {
        // Written by hand in a layout of its own, so that loading and saving it again would be
        // likely to change some bytes even if the content stayed the same.
        const QByteArray other = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<xbel dbusName=\"otherprogram\"><bookmark href=\"http://o/\">"
                                 "<title>o</title></bookmark></xbel>\n";
        QFile file(collection());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(other);
        file.close();
        // Export counts as reading here: it writes its destination but must leave the collection
        // alone.
        for (const QStringList &arguments : { QStringList { QStringLiteral("list") },
                 QStringList { QStringLiteral("list"), QStringLiteral("--json") },
                 QStringList { QStringLiteral("find"), QStringLiteral("o") },
                 QStringList {
                     QStringLiteral("export"), QStringLiteral("opera"), QStringLiteral("o.adr") } })
            QCOMPARE(run(arguments).code, 0);
        QCOMPARE(collectionBytes(), other);
        // The list is sorted by name and has to be exact, so a backup copy beside the collection
        // would fail the test as well.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
            QStringList({ QStringLiteral("bookmarks.xml"), QStringLiteral("o.adr") }));
    }

    void helpForEveryCommand_data()
    {
        // The second column holds only a part of the help text that is typical of the command, so
        // the wording around it may change freely.
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("usage");
        QTest::newRow("list") << QStringLiteral("list") << QStringLiteral("list [ADDRESS]");
        QTest::newRow("add") << QStringLiteral("add") << QStringLiteral("add TITLE URL");
        QTest::newRow("mv") << QStringLiteral("mv") << QStringLiteral("--after <ADDRESS>");
        QTest::newRow("edit") << QStringLiteral("edit") << QStringLiteral("--title <T>");
        QTest::newRow("import") << QStringLiteral("import")
                                << QStringLiteral("Types: xbel, netscape, mozilla, opera, ie");
        QTest::newRow("export") << QStringLiteral("export")
                                << QStringLiteral("Types: netscape, mozilla, opera, ie");
    }

    void helpForEveryCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, usage);
        const Result result = run({ command, QStringLiteral("--help") });
        QCOMPARE(result.code, 0);
        QVERIFY2(result.out.contains(usage), qPrintable(result.out));
        // Asking for help must not create the collection as a side effect; init() left none
        // behind.
        QVERIFY(!QFileInfo::exists(collection()));
    }
};

// The macro redirects HOME before the application object exists, and the tool's processes inherit
// that. The include after it is needed because the class with Q_OBJECT is declared in this source
// file, so its generated code has to be compiled along with it.
VELTEST_MAIN(TestTool)
#include "tst_velbookmarkstool.moc"
