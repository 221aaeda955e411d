#include "velxbelbookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    // A manager reads a missing file as an empty collection; a source must
    // be there.
    if (!QFileInfo::exists(fileName())) {
        setError(VelError::fromErrno(ENOENT, VelError::ReadError));
        return;
    }
    // The manager stays registered, like every manager got this way.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(fileName(), QString());
    const VelBookmarkGroup root = manager->root();
    setError(manager->lastError());
    if (error() == VelError::NoError && root.internalElement().tagName() != QLatin1String("xbel")) {
        setError(VelError(VelError::FormatError,
            QCoreApplication::translate(
                "VelXBELBookmarkImporterImpl", "it is no XBEL bookmark file", "@info")));
        return;
    }
    traverse(root);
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
        Q_EMIT newBookmark(bookmark.fullText(), bookmark.url().toString(), QString());
}

void VelXBELBookmarkImporterImpl::visitEnter(const VelBookmarkGroup &group)
{
    Q_EMIT newFolder(group.fullText(), false, QString());
}

void VelXBELBookmarkImporterImpl::visitLeave(const VelBookmarkGroup &)
{
    Q_EMIT endFolder();
}
