// Commands that read or write other programs' bookmark files.

#include "tool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>

#include <cerrno>
#include <memory>
#include <unistd.h>

// The importer types the factory knows, in the order they are offered.
QStringList importerTypes()
{
    static const char *const candidates[]
        = { "xbel", "netscape", "mozilla", "opera", "ie", "chromium", "firefox" };
    QStringList types;
    for (const char *candidate : candidates) {
        const QString type = QLatin1String(candidate);
        if (VelBookmarkImporterBase *importer = VelBookmarkImporterBase::factory(type)) {
            delete importer;
            types.append(type);
        }
    }
    return types;
}

namespace {

// Counts what an import brings and, on a terminal, keeps one progress line up
// to date; the line is gone before anything else is printed.
class ImportProgress : public QObject
{
public:
    explicit ImportProgress(VelBookmarkImporterBase *importer)
        : m_terminal(::isatty(STDERR_FILENO))
    {
        connect(importer, &VelBookmarkImporterBase::newBookmark, this, [this] {
            ++m_bookmarks;
            tick();
        });
        connect(importer, &VelBookmarkImporterBase::newFolder, this, [this] {
            ++m_folders;
            tick();
        });
        m_clock.start();
    }
    ~ImportProgress() override { clear(); }

    void clear()
    {
        if (m_shown == 0)
            return;
        err() << '\r' << QString(m_shown, QLatin1Char(' ')) << '\r';
        err().flush();
        m_shown = 0;
    }
    int bookmarks() const { return m_bookmarks; }
    int folders() const { return m_folders; }

private:
    void tick()
    {
        if (!m_terminal || m_clock.elapsed() < 200)
            return;
        m_clock.restart();
        const QString line
            = Tool::tr("importing: %1, %2").arg(bookmarkCount(m_bookmarks), folderCount(m_folders));
        err() << '\r' << line;
        if (line.size() < m_shown)
            err() << QString(m_shown - line.size(), QLatin1Char(' '));
        err().flush();
        m_shown = qMax(m_shown, line.size());
    }
    bool m_terminal;
    int m_shown = 0;
    int m_bookmarks = 0;
    int m_folders = 0;
    QElapsedTimer m_clock;
};

int entriesBelow(const VelBookmarkGroup &folder)
{
    int count = 0;
    walk(folder, QString(), 0, [&count](const VelBookmark &, const QString &, int) { ++count; });
    return count;
}

} // namespace

int Tool::import()
{
    expectArguments(2, 2);
    const QStringList args = parser.positionalArguments();
    const QString type = args.at(1);
    const QString path = args.at(2);
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        fail(tr("unknown importer type \"%1\" (known: %2)")
                 .arg(type, importerTypes().join(QLatin1String(", "))));
    const QFileInfo source(path);
    // Favorites are a directory, every other format one file.
    const bool directory = type == QLatin1String("ie");
    if (source.exists() && directory && !source.isDir())
        fail(tr("cannot import %1: it is not a directory").arg(path));
    if (source.exists() && !directory && !source.isFile())
        fail(tr("cannot import %1: it is not a regular file").arg(path));
    requireSound();

    // Into a folder of its own unless the user names one.
    const bool ownFolder = !parser.isSet(QStringLiteral("folder"));
    VelBookmarkGroup folder = ownFolder
        ? root().createNewFolder(tr("Imported from %1").arg(source.fileName()))
        : folderAt(parser.value(QStringLiteral("folder")));
    const int before = entriesBelow(folder);
    importer->setFileName(source.absoluteFilePath());
    VelBookmarkDomBuilder builder(folder, manager);
    builder.connectImporter(importer.get());
    ImportProgress progress(importer.get());
    importer->parse();
    progress.clear();
    // Nothing is saved: what was read before a failure stays out.
    if (importer->error() != VelError::NoError)
        fail(tr("cannot import %1: %2").arg(path, importer->errorString()));
    const int read = progress.bookmarks() + progress.folders();
    if (read > 0 && entriesBelow(folder) == before)
        fail(tr("cannot import %1: %2 and %3 read, none of them could be stored")
                 .arg(path, bookmarkCount(progress.bookmarks()), folderCount(progress.folders())));
    if (read == 0 && ownFolder) {
        out() << tr("nothing to import in %1").arg(path) << '\n';
        return 0;
    }
    save(ownFolder ? root() : folder);
    const VelImportReport report = importer->report();
    if (parser.isSet(QStringLiteral("json"))) {
        out() << QJsonDocument(report.toJson()).toJson();
        return 0;
    }
    out() << tr("imported %1 in %2 into %3 \"%4\"")
                 .arg(bookmarkCount(progress.bookmarks()), folderCount(progress.folders()),
                     folder.address().isEmpty() ? QStringLiteral("/") : folder.address(),
                     folder.fullText())
          << '\n';
    // The summary once something could not be kept as the file had it.
    if (parser.isSet(QStringLiteral("report")))
        out() << report.toText() << '\n';
    else if (!report.skipped().isEmpty() || !report.dropped().isEmpty()
        || !report.changed().isEmpty())
        out() << report.summary() << '\n';
    return 0;
}

int Tool::exportTo()
{
    expectArguments(2, 2);
    const QStringList args = parser.positionalArguments();
    const QString type = args.at(1);
    const QString path = QFileInfo(args.at(2)).absoluteFilePath();
    const QStringList known { QStringLiteral("netscape"), QStringLiteral("mozilla"),
        QStringLiteral("opera"), QStringLiteral("ie") };
    if (!known.contains(type))
        fail(tr("unknown exporter type \"%1\" (known: %2)")
                 .arg(type, known.join(QLatin1String(", "))));
    // Never an export of a collection that could not be read: it would
    // replace a good export with an empty one.
    requireSound();
    const VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const auto failed = [&](const QString &reason) {
        fail(tr("cannot export to %1: %2").arg(args.at(2), reason));
    };
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        VelNSBookmarkExporterImpl exporter(path);
        exporter.setUtf8(type == QLatin1String("mozilla"));
        if (!exporter.writeFile(folder))
            failed(exporter.errorString());
        // The export is whole; only the copy of what it replaced is missing.
        if (exporter.backupError().isError())
            warn(tr("the replaced file could not be kept as %1: %2")
                     .arg(args.at(2) + QLatin1String(".beforeorv"),
                         exporter.backupError().reason()));
        return 0;
    }
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    if (type == QLatin1String("opera")) {
        exporter.reset(new VelOperaBookmarkExporterImpl(path));
    } else {
        // The favorites exporter writes into a directory that must exist.
        if (!QDir().mkpath(path))
            failed(VelError::fromErrno(errno, VelError::WriteError).reason());
        exporter.reset(new VelIEBookmarkExporterImpl(path));
    }
    exporter->write(folder);
    if (exporter->error() != VelError::NoError)
        failed(exporter->errorString());
    return 0;
}
