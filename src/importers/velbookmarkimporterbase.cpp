/*
 * Keeps the state importers share: the path, the last error and the report. The report counts
 * entries by listening to the importer's own signals, so events forwarded from an inner parser
 * count as well. A parse scope brackets the events and, as it ends, runs the work that sinks left
 * for then.
 */
#include "velbookmarkimporterbase.h"

#include "velbookmarkimporterbase_p.h"

// Keeps a bare pointer to the importer's private data, so the importer must outlive the scope.
VelImportParseScope::VelImportParseScope(VelBookmarkImporterBase *importer)
    : d(importer->d.get())
{
    d->sinksFinishedAtEnd = true;
}

VelImportParseScope::~VelImportParseScope()
{
    d->sinksFinishedAtEnd = false;
    // A sink may register again while finishing: take the list first.
    const std::vector<std::function<void()>> atEnd = std::move(d->atEnd);
    // A moved-from vector has no specified content; clearing makes it surely empty before
    // callbacks add to it.
    d->atEnd.clear();
    for (const std::function<void()> &finish : atEnd)
        finish();
}

VelBookmarkImporterBase::VelBookmarkImporterBase()
    : QObject(nullptr)
    , d(new VelBookmarkImporterBasePrivate)
{
    // Connected at construction, these run before slots connected later, so a sink finds its entry
    // already counted.
    connect(this, &VelBookmarkImporterBase::newBookmark, this, [this] { d->report.addBookmark(); });
    connect(this, &VelBookmarkImporterBase::newFolder, this, [this] { d->report.addFolder(); });
    connect(
        this, &VelBookmarkImporterBase::newSeparator, this, [this] { d->report.addSeparator(); });
}

VelBookmarkImporterBase::~VelBookmarkImporterBase() = default;

void VelBookmarkImporterBase::setFileName(const QString &fileName)
{
    d->fileName = fileName;
}

QString VelBookmarkImporterBase::fileName() const
{
    return d->fileName;
}

void VelBookmarkImporterBase::setupSignalForwards(QObject *src, QObject *dst)
{
    // By signature, so that any object with these signals can be the source,
    // including parser objects that are no importers themselves.
    connect(src, SIGNAL(newBookmark(QString, QString, QString)), dst,
        SIGNAL(newBookmark(QString, QString, QString)));
    // Signatures given as text are matched at run time: a mismatch gives a warning, not a build
    // error.
    connect(src, SIGNAL(newFolder(QString, bool, QString)), dst,
        SIGNAL(newFolder(QString, bool, QString)));
    connect(src, SIGNAL(newSeparator()), dst, SIGNAL(newSeparator()));
    connect(src, SIGNAL(endFolder()), dst, SIGNAL(endFolder()));
}

VelError::Code VelBookmarkImporterBase::error() const
{
    return d->error.code();
}

QString VelBookmarkImporterBase::errorString() const
{
    return d->error.reason();
}

VelError VelBookmarkImporterBase::lastError() const
{
    return d->error;
}

VelImportReport VelBookmarkImporterBase::report() const
{
    return d->report;
}

VelImportReport &VelBookmarkImporterBase::reportToFill()
{
    return d->report;
}

void VelBookmarkImporterBase::setError(const VelError &error)
{
    d->error = error;
}
