/*
 * Assembles a browser's context menu from the base class's helper entries and puts its own
 * commands among them. The base class calls addActions() when the menu is first about to be shown;
 * the bookmark's kind, the owner and one setting then decide which entries appear. A chosen entry
 * ends in a slot that either opens the bookmark through the owner or flips its toolbar mark and
 * reports the parent folder as changed.
 */
#include "tarnbookmarkcontextmenu.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkowner.h"
#include "velconfiggroup.h"
#include "velsharedconfig.h"

#include <QIcon>

TarnBookmarkContextMenu::TarnBookmarkContextMenu(
    const VelBookmark &bookmark, VelBookmarkManager *manager, VelBookmarkOwner *owner)
    : VelBookmarkContextMenu(bookmark, manager, owner, nullptr)
{ }

TarnBookmarkContextMenu::~TarnBookmarkContextMenu() = default;

void TarnBookmarkContextMenu::addActions()
{
    const VelSharedConfig::Ptr config = VelSharedConfig::openConfig(QStringLiteral("velbookmarkrc"),
        VelConfigBase::WithSystemDefaults, QStandardPaths::GenericConfigLocation);
    const bool filteredToolbar = config->group(QStringLiteral("Bookmarks"))
                                     .readEntry(QStringLiteral("FilteredToolbar"), false);

    const VelBookmark entry = bookmark();
    // Both branches below use this, so folders and bookmarks get the same entry. It captures the
    // local entry by reference and must not outlive this call.
    auto addToolbarEntry = [this, filteredToolbar, &entry] {
        if (!filteredToolbar)
            return;
        addAction(entry.showInToolbar() ? tr("Hide in Toolbar", "@action:inmenu")
                                        : tr("Show in Toolbar", "@action:inmenu"),
            this, &TarnBookmarkContextMenu::toggleShowInToolbar);
    };

    if (entry.isGroup()) {
        addOpenFolderInTabs();
        addBookmark();
        addToolbarEntry();
        addFolderActions();
        return;
    }
    // Opening in a window or tab is the owner's work, so without an owner these entries are left
    // out.
    if (owner()) {
        addAction(QIcon::fromTheme(QStringLiteral("window-new")),
            tr("Open in New Window", "@action:inmenu"), this,
            &TarnBookmarkContextMenu::openInNewWindow);
        addAction(QIcon::fromTheme(QStringLiteral("tab-new")),
            tr("Open in New Tab", "@action:inmenu"), this, &TarnBookmarkContextMenu::openInNewTab);
    }
    addBookmark();
    addToolbarEntry();
    addBookmarkActions();
}

void TarnBookmarkContextMenu::openInNewTab()
{
    if (owner() && !bookmark().isNull())
        owner()->openInNewTab(bookmark());
}

void TarnBookmarkContextMenu::openInNewWindow()
{
    if (owner() && !bookmark().isNull())
        owner()->openInNewWindow(bookmark());
}

void TarnBookmarkContextMenu::toggleShowInToolbar()
{
    VelBookmark entry = bookmark();
    // An entry of another browser's file is not the collection's to mark.
    if (!manager() || !isInCollection())
        return;
    // The label chosen in addActions() and this toggle read the same mark: "Hide in Toolbar"
    // stands for true, which becomes false here.
    entry.setShowInToolbar(!entry.showInToolbar());
    manager()->emitChanged(entry.parentGroup());
}
