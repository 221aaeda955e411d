#include "velxbelbookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkregistry_p.h"
#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"
#include "velxmlguard_p.h"

#include <QCoreApplication>
#include <QDomDocument>

namespace {

// As much as a collection may hold: Qt's parser keeps the whole text as one
// QString, which cannot take more than 2^30 characters.
constexpr qint64 maxFileBytes = qint64(1) << 30;

} // namespace

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    // A copy of the tree, never the tree itself: the events may well add to
    // the very collection being read, which would then never end. A file
    // this process holds is read as it is in memory; any other one is read
    // here, without a manager, which would keep a copy of a damaged file
    // beside it: an import writes nothing.
    setError(VelError());
    QDomDocument snapshot;
    if (VelBookmarkManager *manager = velExistingBookmarkManager(fileName())) {
        snapshot = manager->internalDocument().cloneNode(true).toDocument();
    } else {
        const VelResult<QByteArray> read = VelFileAccess::readFile(fileName(), maxFileBytes);
        if (!read) {
            setError(read.error());
            if (read.error().code() != VelError::NotFoundError)
                qCWarning(VELBOOKMARKS_LOG) << "VelXBELBookmarkImporterImpl::parse: cannot read"
                                            << fileName() << read.error().reason();
            return;
        }
        const QByteArray &bytes = read.value();
        // What comes before damage is still read, as a collection would be,
        // and the import fails all the same.
        const VelStatus parsed = VelXmlGuard::parse(snapshot, bytes);
        if (!parsed && !bytes.isEmpty()) {
            setError(parsed.error());
            qCWarning(VELBOOKMARKS_LOG)
                << "VelXBELBookmarkImporterImpl::parse: damaged file" << fileName()
                << "read up to the damage:" << parsed.error().reason();
        }
        const QString tag = snapshot.documentElement().tagName();
        if (tag != QLatin1String("xbel") && error() == VelError::NoError)
            setError(VelError(VelError::FormatError,
                QCoreApplication::translate(
                    "VelXBELBookmarkImporterImpl", "it is no XBEL bookmark file", "@info")));
        if (tag.isEmpty())
            qCWarning(VELBOOKMARKS_LOG)
                << "VelXBELBookmarkImporterImpl::parse: no collection in" << fileName();
        else if (tag != QLatin1String("xbel"))
            qCWarning(VELBOOKMARKS_LOG) << "VelXBELBookmarkImporterImpl::parse: unknown main tag"
                                        << tag << "in" << fileName();
    }
    traverse(VelBookmarkGroup(snapshot.documentElement()));
}

QString VelXBELBookmarkImporterImpl::findDefaultLocation(bool) const
{
    return QString();
}

void VelXBELBookmarkImporterImpl::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        Q_EMIT newSeparator();
    else
        Q_EMIT newBookmark(bookmark.fullText(), bookmark.urlText(), QString());
}

void VelXBELBookmarkImporterImpl::visitEnter(const VelBookmarkGroup &group)
{
    Q_EMIT newFolder(group.fullText(), false, QString());
}

void VelXBELBookmarkImporterImpl::visitLeave(const VelBookmarkGroup &)
{
    Q_EMIT endFolder();
}
