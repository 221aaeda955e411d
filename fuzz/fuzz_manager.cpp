// Arbitrary bytes as a collection file, loaded through a manager, saved and
// loaded again.

#include "velfuzz.h"

#include <velbookmarkmanager.h>

#include <QDir>
#include <QDomDocument>

namespace {

VelBookmarkManager *open(const QString &path)
{
    // A named collection: reading one whose name differs saves it at once.
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QStringLiteral("fuzz"));
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    return manager;
}

void expectSame(const char *what, const VelFuzz::Census &before, const VelFuzz::Census &after)
{
    if (!(after == before))
        VelFuzz::fail(what,
            before.toString() + QStringLiteral(" before, ") + after.toString()
                + QStringLiteral(" after"));
}

void loadSaveAndReload(const QByteArray &input)
{
    // A fresh directory each time: damaged files leave a copy beside them.
    QDir(VelFuzz::scratchDir() + QStringLiteral("/collection")).removeRecursively();
    const QString path
        = VelFuzz::writeScratchFile(QStringLiteral("collection/bookmarks.xml"), input);

    VelFuzz::checkParallelRead(input);
    VelBookmarkManager *manager = open(path);
    const VelFuzz::Census loaded(manager->internalDocument());
    VelFuzz::walk(manager->root());
    manager->findByAddress(QStringLiteral("/0/1"));
    delete manager;

    // Read again: a collection of another name was saved while it was read.
    manager = open(path);
    expectSame("the collection reads back other than it was:", loaded,
        VelFuzz::Census(manager->internalDocument()));
    const bool saved = manager->save();
    delete manager;
    if (!saved)
        VelFuzz::fail("the collection could not be saved");

    manager = open(path);
    expectSame("the saved collection reads back other than it was:", loaded,
        VelFuzz::Census(manager->internalDocument()));
    manager->toolbar();
    delete manager;
}

} // namespace

VEL_FUZZ_TARGET(manager)
{
    VelFuzz::runAlsoAsProlog(data, size, loadSaveAndReload);
}
