/*
 * Fills one shared record that is never deleted; rereading overwrites it in place, so pointers
 * from self() stay valid.
 */
#include "velbookmarkconfigflags_p.h"
#include "velconfig.h"
#include "velconfiggroup.h"

#include <QStandardPaths>

VelBookmarkConfigFlags *VelBookmarkConfigFlags::self()
{
    static VelBookmarkConfigFlags *flags = [] {
        auto *created = new VelBookmarkConfigFlags;
        created->readConfig();
        return created;
    }();
    return flags;
}

void VelBookmarkConfigFlags::readConfig()
{
    VelConfig config(QStringLiteral("velbookmarkrc"), VelConfig::WithSystemDefaults,
        QStandardPaths::GenericConfigLocation);
    const VelConfigGroup group = config.group("Bookmarks");
    // A key missing on a reread puts the switch back to its default, not its earlier value.
    advancedAddDialog
        = group.readEntry(QStringLiteral("AdvancedAddBookmarkDialog"), QVariant(false)).toBool();
    contextMenuActions
        = group.readEntry(QStringLiteral("ContextMenuActions"), QVariant(true)).toBool();
}
