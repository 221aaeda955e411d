// Arbitrary "application/x-xbel" bytes, as another program may put them on the
// clipboard or into a drop, read back into bookmarks.

#include "velfuzz.h"

#include <velbookmark.h>
#include <velbookmarkgroup.h>

#include <QDomDocument>
#include <QMimeData>

static int countEntries(const VelBookmark::List &list)
{
    int count = 0;
    for (const VelBookmark &bookmark : list)
        count += bookmark.isNull() ? 0 : 1;
    return count;
}

static void pasteCopyAndSave(const QByteArray &input)
{
    QMimeData mimeData;
    mimeData.setData(QStringLiteral("application/x-xbel"), input);
    QDomDocument document;
    const VelBookmark::List list = VelBookmark::List::fromMimeData(&mimeData, document);
    VelFuzz::checkParallelRead(input);

    for (const VelBookmark &bookmark : list) {
        if (bookmark.isGroup())
            VelFuzz::walk(bookmark.toGroup());
        else if (!bookmark.isNull())
            VelFuzz::walk(VelBookmarkGroup(bookmark.internalElement()));
    }

    // What was pasted can be copied and pasted again, whole.
    QMimeData copy;
    list.populateMimeData(&copy);
    QDomDocument again;
    const VelBookmark::List pastedAgain = VelBookmark::List::fromMimeData(&copy, again);
    if (countEntries(pastedAgain) != countEntries(list))
        VelFuzz::fail("a copy of pasted bookmarks pastes another number of entries");

    // Pasted into a collection, they can be saved and read back.
    QDomDocument collection(QStringLiteral("xbel"));
    QDomElement root = collection.createElement(QStringLiteral("xbel"));
    collection.appendChild(root);
    for (const VelBookmark &bookmark : list) {
        if (!bookmark.isNull())
            root.appendChild(collection.importNode(bookmark.internalElement(), true));
    }
    VelFuzz::checkSavable(collection);
}

VEL_FUZZ_TARGET(mimedata)
{
    VelFuzz::runAlsoAsProlog(data, size, pasteCopyAndSave);
}
