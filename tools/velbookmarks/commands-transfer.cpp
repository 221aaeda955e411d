// Commands that read or write other programs' bookmark files.

#include "tool.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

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

// Counts what an import brings and, on a terminal, keeps one progress line up to date.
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
    void finish()
    {
        if (m_shown)
            err() << '\r' << QString(40, QLatin1Char(' ')) << '\r';
        out() << "imported " << m_bookmarks << " bookmarks in " << m_folders << " folders\n";
    }
    int bookmarks() const { return m_bookmarks; }

private:
    void tick()
    {
        if (!m_terminal || m_clock.elapsed() < 200)
            return;
        m_clock.restart();
        m_shown = true;
        err() << "\rimporting: " << m_bookmarks << " bookmarks, " << m_folders << " folders";
        err().flush();
    }
    bool m_terminal;
    bool m_shown = false;
    int m_bookmarks = 0;
    int m_folders = 0;
    QElapsedTimer m_clock;
};

} // namespace

int Tool::import()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("import takes TYPE PATH (see velbookmarks import --help)"));
    const QString type = args.at(1);
    const QString path = args.at(2);
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        fail(QStringLiteral("unknown importer type \"%1\" (known: %2)")
                 .arg(type, importerTypes().join(QLatin1String(", "))));
    const QFileInfo source(path);
    if (!source.exists())
        fail(QStringLiteral("no such file: \"%1\"").arg(path));
    // Favorites are a directory, every other format one file.
    if (type == QLatin1String("ie") && !source.isDir())
        fail(QStringLiteral("not a directory: \"%1\"").arg(path));
    if (type != QLatin1String("ie") && !source.isFile())
        fail(QStringLiteral("not a file: \"%1\"").arg(path));
    if (!source.isReadable())
        fail(QStringLiteral("cannot read \"%1\"").arg(path));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    importer->setFileName(source.absoluteFilePath());
    VelBookmarkDomBuilder builder(folder, manager);
    builder.connectImporter(importer.get());
    ImportProgress progress(importer.get());
    importer->parse();
    progress.finish();
    save(folder);
    return 0;
}

int Tool::exportTo()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("export takes TYPE PATH (see velbookmarks export --help)"));
    const QString type = args.at(1);
    const QString path = QFileInfo(args.at(2)).absoluteFilePath();
    const VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    QString createdEmpty;
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        // This exporter replaces an existing browser file and refuses to
        // create one: a new destination starts empty.
        if (!QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                fail(QStringLiteral("cannot create \"%1\": %2").arg(path, file.errorString()));
            createdEmpty = path;
        }
        auto *ns = new VelNSBookmarkExporterImpl(path);
        ns->setUtf8(type == QLatin1String("mozilla"));
        exporter.reset(ns);
    } else if (type == QLatin1String("opera")) {
        exporter.reset(new VelOperaBookmarkExporterImpl(path));
    } else if (type == QLatin1String("ie")) {
        // The favorites exporter writes into a directory that must exist.
        if (!QDir().mkpath(path))
            fail(QStringLiteral("cannot create the directory \"%1\"").arg(path));
        exporter.reset(new VelIEBookmarkExporterImpl(path));
    } else {
        fail(QStringLiteral("unknown exporter type \"%1\" (known: netscape, mozilla, opera, ie)")
                 .arg(type));
    }
    // Exporters report failures only through the log.
    const int warningsBefore = g_warnings;
    exporter->write(folder);
    if (!createdEmpty.isEmpty()) {
        // The exporter's backup of the empty placeholder holds nothing.
        const QString backup = createdEmpty + QLatin1String(".beforeorv");
        if (QFileInfo(backup).size() == 0)
            QFile::remove(backup);
    }
    if (g_warnings != warningsBefore || !QFileInfo::exists(path))
        fail(QStringLiteral("could not write \"%1\"").arg(path));
    return 0;
}
