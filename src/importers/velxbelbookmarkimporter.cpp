#include "velxbelbookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    // The manager stays registered, like every manager got this way.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(fileName(), QString());
    traverse(manager->root());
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
