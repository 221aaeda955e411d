// Arbitrary bytes as a collection file, loaded through a manager, saved and
// loaded again.

#include "velfuzz.h"

#include <velbookmarkmanager.h>

#include <QDir>
#include <QDomDocument>

namespace {

// The elements of a document by tag name: what a save must keep.
struct Census {
    int elements = 0;
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    explicit Census(const QDomDocument &document)
    {
        const QDomNodeList all = document.elementsByTagName(QStringLiteral("*"));
        elements = all.size();
        bookmarks = document.elementsByTagName(QStringLiteral("bookmark")).size();
        folders = document.elementsByTagName(QStringLiteral("folder")).size();
        separators = document.elementsByTagName(QStringLiteral("separator")).size();
    }
    bool operator==(const Census &other) const
    {
        return elements == other.elements && bookmarks == other.bookmarks
            && folders == other.folders && separators == other.separators;
    }
    QString toString() const
    {
        return QStringLiteral("%1 elements, %2 bookmarks, %3 folders, %4 separators")
            .arg(elements)
            .arg(bookmarks)
            .arg(folders)
            .arg(separators);
    }
};

VelBookmarkManager *open(const QString &path)
{
    // A named collection: reading one whose name differs saves it at once.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QStringLiteral("fuzz"));
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    return manager;
}

} // namespace

VEL_FUZZ_TARGET(manager)
{
    // A fresh directory each time: damaged files leave a copy beside them.
    QDir(VelFuzz::scratchDir() + QStringLiteral("/collection")).removeRecursively();
    const QString path =
        VelFuzz::writeScratchFile(QStringLiteral("collection/bookmarks.xml"), data, size);

    VelBookmarkManager *manager = open(path);
    VelFuzz::walk(manager->root());
    manager->findByAddress(QStringLiteral("/0/1"));
    manager->toolbar();
    const Census loaded(manager->internalDocument());
    const bool saved = manager->save();
    delete manager;
    if (!saved)
        VelFuzz::fail("the collection could not be saved");

    manager = open(path);
    const Census reloaded(manager->internalDocument());
    delete manager;
    if (!(reloaded == loaded))
        VelFuzz::fail("the saved collection reads back other than it was:",
                      loaded.toString() + QStringLiteral(" before, ") + reloaded.toString()
                          + QStringLiteral(" after"));
}
