// The command-line tool, run as a user runs it: a process on a collection file.

#include "veltest.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

class TestTool : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int code = -1;
        QString out;
        QString err;
    };

    Result run(const QStringList &arguments)
    {
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(VEL_TOOL_PATH),
            QStringList { QStringLiteral("--file"), collection() } + arguments);
        process.closeWriteChannel();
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

    QString collection() const { return m_dir->filePath(QStringLiteral("bookmarks.xml")); }

    QByteArray collectionBytes() const
    {
        QFile file(collection());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A collection of: /0 "Work" folder with /0/0 "Docs", /1 "News", a separator /2.
    void makeCollection()
    {
        QVERIFY(run({ QStringLiteral("mkdir"), QStringLiteral("Work") }).code == 0);
        QVERIFY(run({ QStringLiteral("add"), QStringLiteral("Docs"),
                        QStringLiteral("https://docs.example/a?b=1&c=2"),
                        QStringLiteral("--folder"), QStringLiteral("/0") })
                    .code
            == 0);
        QVERIFY(run({ QStringLiteral("add"), QStringLiteral("News & Views"),
                        QStringLiteral("https://news.example/") })
                    .code
            == 0);
    }

    std::unique_ptr<QTemporaryDir> m_dir;

private Q_SLOTS:
    void init()
    {
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
    }

    void editAndList()
    {
        makeCollection();
        Result listed = run({ QStringLiteral("list") });
        QCOMPARE(listed.code, 0);
        QCOMPARE(listed.out,
            QStringLiteral("/0  folder  Work\n"
                           "  /0/0  bookmark  Docs  <https://docs.example/a?b=1&c=2>\n"
                           "/1  bookmark  News & Views  <https://news.example/>\n"));
        QVERIFY(QFile::exists(collection() + QLatin1String(".bak")));

        QCOMPARE(run({ QStringLiteral("edit"), QStringLiteral("/1"), QStringLiteral("--title"),
                         QStringLiteral("News"), QStringLiteral("--url"),
                         QStringLiteral("https://news.example/today") })
                     .code,
            0);
        QCOMPARE(run({ QStringLiteral("mv"), QStringLiteral("/1"), QStringLiteral("--folder"),
                         QStringLiteral("/0") })
                     .out,
            QStringLiteral("/0/1\n"));
        QCOMPARE(run({ QStringLiteral("mv"), QStringLiteral("/0/1"), QStringLiteral("--after"),
                         QStringLiteral("/0") })
                     .code,
            0);

        listed = run({ QStringLiteral("list"), QStringLiteral("--json") });
        QCOMPARE(listed.code, 0);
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

        QCOMPARE(run({ QStringLiteral("rm"), QStringLiteral("/0") }).code, 0);
        QCOMPARE(run({ QStringLiteral("list") }).out,
            QStringLiteral("/0  bookmark  News  <https://news.example/today>\n"));
    }

    // A URL with its scheme is stored as typed; one without is completed.
    void urlsAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        auto row = [](const char *typed, const char *stored) {
            QTest::newRow(typed) << QString::fromUtf8(typed) << QString::fromUtf8(stored);
        };
        row("javascript:var%20y='%'", "javascript:var%20y='%'");
        row("https://x.example/?q=%s", "https://x.example/?q=%s");
        row("http://%s.example.com/", "http://%s.example.com/");
        row("example.com/a b", "http://example.com/a%20b");
        row("localhost:8080", "http://localhost:8080");
    }
    void urlsAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(run({ QStringLiteral("add"), QStringLiteral("T"), typed }).code, 0);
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
        Result found = run({ QStringLiteral("find"), QStringLiteral("DOCS") });
        QCOMPARE(found.code, 0);
        QCOMPARE(
            found.out, QStringLiteral("/0/0  bookmark  Docs  <https://docs.example/a?b=1&c=2>\n"));
        QCOMPARE(run({ QStringLiteral("find"), QStringLiteral("nothing-like-it") }).code, 1);

        Result visited = run({ QStringLiteral("visit"), QStringLiteral("https://news.example/") });
        QCOMPARE(visited.code, 0);
        QCOMPARE(visited.out, QStringLiteral("1 bookmark visited\n"));
        QVERIFY(collectionBytes().contains("visit_count"));
        QCOMPARE(run({ QStringLiteral("visit"), QStringLiteral("https://elsewhere/") }).out,
            QStringLiteral("0 bookmarks visited\n"));
    }

    void exportAndImport_data()
    {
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
        QCOMPARE(exported.err, QString());
        QCOMPARE(exported.code, 0);
        QVERIFY(QFileInfo::exists(m_dir->filePath(destination)));
        QVERIFY(!QFileInfo::exists(m_dir->filePath(destination + QLatin1String(".beforeorv"))));

        QCOMPARE(run({ QStringLiteral("mkdir"), QStringLiteral("Imported") }).out,
            QStringLiteral("/2\n"));
        const Result imported = run({ QStringLiteral("import"), type, destination,
            QStringLiteral("--folder"), QStringLiteral("/2") });
        QCOMPARE(imported.code, 0);
        QCOMPARE(imported.out, QStringLiteral("imported 2 bookmarks in 1 folders\n"));
        const QString listed = run({ QStringLiteral("list"), QStringLiteral("/2") }).out;
        QVERIFY2(listed.contains(QLatin1String("/2/0  folder  Work")), qPrintable(listed));
        QVERIFY2(listed.contains(QLatin1String("Docs  <https://docs.example/a?b=1&c=2>")),
            qPrintable(listed));
        QVERIFY2(listed.contains(QLatin1String("News & Views  <https://news.example/>")),
            qPrintable(listed));
    }

    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("no entry") << QStringList { QStringLiteral("rm"), QStringLiteral("/9/1") }
                                  << QStringLiteral("velbookmarks: no entry at /9/1\n");
        QTest::newRow("bad address") << QStringList { QStringLiteral("list"), QStringLiteral("/x") }
                                     << QStringLiteral("velbookmarks: bad address \"/x\"");
        QTest::newRow("negative address") << QStringList { QStringLiteral("rm"),
            QStringLiteral("/-1") } << QStringLiteral("velbookmarks: bad address \"/-1\"");
        QTest::newRow("not a folder") << QStringList { QStringLiteral("add"), QStringLiteral("t"),
            QStringLiteral("http://t/"), QStringLiteral("--folder"), QStringLiteral("/1") }
                                      << QStringLiteral("velbookmarks: /1 is not a folder\n");
        QTest::newRow("unknown command") << QStringList { QStringLiteral("frobnicate") }
                                         << QStringLiteral("velbookmarks: unknown command");
        QTest::newRow("unknown importer")
            << QStringList { QStringLiteral("import"), QStringLiteral("lynx"), QStringLiteral("x") }
            << QStringLiteral("velbookmarks: unknown importer type \"lynx\" (known: xbel,");
        QTest::newRow("unknown exporter")
            << QStringList { QStringLiteral("export"), QStringLiteral("lynx"), QStringLiteral("x") }
            << QStringLiteral("velbookmarks: unknown exporter type \"lynx\"");
        QTest::newRow("missing import file") << QStringList {
            QStringLiteral("import"), QStringLiteral("netscape"), QStringLiteral("missing.html")
        } << QStringLiteral("velbookmarks: no such file: \"missing.html\"\n");
        QTest::newRow("directory as a file") << QStringList { QStringLiteral("import"),
            QStringLiteral("netscape"), QStringLiteral(".") }
                                             << QStringLiteral("velbookmarks: not a file: \".\"\n");
        QTest::newRow("file as a favorites directory") << QStringList {
            QStringLiteral("import"), QStringLiteral("ie"), QStringLiteral("bookmarks.xml")
        } << QStringLiteral("velbookmarks: not a directory: \"bookmarks.xml\"\n");
        QTest::newRow("mv without target") << QStringList { QStringLiteral("mv"),
            QStringLiteral("/0") } << QStringLiteral("velbookmarks: mv takes ADDRESS and one of");
        QTest::newRow("mv into itself") << QStringList { QStringLiteral("mv"), QStringLiteral("/0"),
            QStringLiteral("--folder"), QStringLiteral("/0/0") }
                                        << QStringLiteral("velbookmarks: /0/0 is not a folder\n");
        QTest::newRow("url of a folder")
            << QStringList { QStringLiteral("edit"), QStringLiteral("/0"), QStringLiteral("--url"),
                   QStringLiteral("http://x/") }
            << QStringLiteral("velbookmarks: /0 is a folder and has no URL\n");
        QTest::newRow("unknown option")
            << QStringList { QStringLiteral("list"), QStringLiteral("--colour") }
            << QStringLiteral("velbookmarks: Unknown option 'colour'.\n");
    }

    // Each error is one line on stderr, a non-zero exit, and the collection untouched.
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        makeCollection();
        const QByteArray before = collectionBytes();
        const Result result = run(arguments);
        QVERIFY(result.code != 0);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        QCOMPARE(result.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(collectionBytes(), before);
    }

    void unreadableImport()
    {
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        makeCollection();
        QFile file(m_dir->filePath(QStringLiteral("secret.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::WriteOwner));
        const Result result
            = run({ QStringLiteral("import"), QStringLiteral("netscape"), file.fileName() });
        QCOMPARE(result.code, 1);
        QVERIFY2(result.err.startsWith(QLatin1String("velbookmarks: cannot read")),
            qPrintable(result.err));
    }

    // A damaged collection is not edited; the message names the copy the library kept.
    void damagedCollection()
    {
        QFile file(collection());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<xbel><bookmark href=\"http://a/\"><title>cut");
        file.close();
        const Result result
            = run({ QStringLiteral("add"), QStringLiteral("x"), QStringLiteral("http://x/") });
        QCOMPARE(result.code, 1);
        const QString last = result.err.trimmed().section(QLatin1Char('\n'), -1);
        QVERIFY2(last.startsWith(QLatin1String("velbookmarks: collection")), qPrintable(last));
        QVERIFY2(last.contains(QLatin1String("kept as")), qPrintable(last));
        QVERIFY2(last.contains(QLatin1String("bookmarks.xml.corrupt")), qPrintable(last));
        QFile kept(collection() + QLatin1String(".corrupt"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("<xbel><bookmark href=\"http://a/\"><title>cut"));
    }

    void helpForEveryCommand_data()
    {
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
        QVERIFY(!QFileInfo::exists(collection()));
    }
};

VELTEST_MAIN(TestTool)
#include "tst_velbookmarkstool.moc"
