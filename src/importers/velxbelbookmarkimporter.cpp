#include "velxbelbookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkregistry_p.h"
#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"
#include "velxmlguard_p.h"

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
    QDomDocument snapshot;
    if (VelBookmarkManager *manager = velExistingBookmarkManager(fileName())) {
        snapshot = manager->internalDocument().cloneNode(true).toDocument();
    } else {
        QByteArray bytes;
        VelFileAccess::Identity identity;
        QString reason;
        const VelFileAccess::ReadResult result
            = VelFileAccess::readRegularFile(fileName(), maxFileBytes, &bytes, &identity, &reason);
        if (result == VelFileAccess::ReadResult::Missing)
            return;
        if (result == VelFileAccess::ReadResult::Failed) {
            qCWarning(VELBOOKMARKS_LOG)
                << "VelXBELBookmarkImporterImpl::parse: cannot read" << fileName() << reason;
            return;
        }
        QString error;
        // What comes before damage is still read, as a collection would be.
        if (!VelXmlGuard::setContent(snapshot, bytes, &error) && !bytes.isEmpty())
            qCWarning(VELBOOKMARKS_LOG) << "VelXBELBookmarkImporterImpl::parse: damaged file"
                                        << fileName() << "read up to the damage:" << error;
        const QString tag = snapshot.documentElement().tagName();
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
