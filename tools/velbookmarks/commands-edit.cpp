// Commands that change the collection.

#include "tool.h"

int Tool::add()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("add takes TITLE URL (see velbookmarks add --help)"));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const QString url = urlTextFromArgument(args.at(2));
    VelBookmark added = folder.addBookmark(args.at(1), QUrl(), QString());
    added.setUrlText(url);
    save(folder);
    out() << added.address() << '\n';
    return 0;
}

int Tool::mkdir()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("mkdir takes TITLE (see velbookmarks mkdir --help)"));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const VelBookmarkGroup created = folder.createNewFolder(args.at(1));
    save(folder);
    out() << created.address() << '\n';
    return 0;
}

int Tool::rm()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("rm takes ADDRESS (see velbookmarks rm --help)"));
    requireSound();
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(QStringLiteral("the root folder cannot be removed"));
    const VelBookmark bookmark = entryAt(args.at(1));
    VelBookmarkGroup parent = bookmark.parentGroup();
    parent.deleteBookmark(bookmark);
    save(parent);
    return 0;
}

int Tool::mv()
{
    const QStringList args = parser.positionalArguments();
    const bool hasAfter = parser.isSet(QStringLiteral("after"));
    const bool hasFolder = parser.isSet(QStringLiteral("folder"));
    if (args.size() != 2 || hasAfter == hasFolder)
        fail(QStringLiteral("mv takes ADDRESS and one of --after ADDRESS or --folder ADDRESS"));
    requireSound();
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(QStringLiteral("the root folder cannot be moved"));
    const VelBookmark bookmark = entryAt(args.at(1));
    const VelBookmarkGroup oldParent = bookmark.parentGroup();
    VelBookmarkGroup newParent;
    VelBookmark after;
    if (hasAfter) {
        after = entryAt(parser.value(QStringLiteral("after")));
        if (after == bookmark)
            return 0;
        newParent = after.parentGroup();
        if (newParent.isNull())
            fail(QStringLiteral("nothing can be moved after the root folder"));
    } else {
        newParent = folderAt(parser.value(QStringLiteral("folder")));
        // To the end: after the folder's last entry (a null one moves to the front).
        for (VelBookmark child = newParent.first(); !child.isNull();
             child = newParent.next(child)) {
            if (child != bookmark)
                after = child;
        }
    }
    if (!newParent.moveBookmark(bookmark, after))
        fail(QStringLiteral("%1 cannot be moved into itself").arg(args.at(1)));
    // Both folders changed; their common parent covers both announcements.
    const QString common = VelBookmark::commonParent(oldParent.address(), newParent.address());
    const VelBookmark commonEntry
        = common.isEmpty() ? VelBookmark(root()) : manager->findByAddress(common);
    save(commonEntry.isGroup() ? commonEntry.toGroup() : root());
    out() << bookmark.address() << '\n';
    return 0;
}

int Tool::edit()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("edit takes ADDRESS (see velbookmarks edit --help)"));
    requireSound();
    VelBookmark bookmark = entryAt(args.at(1));
    if (bookmark.isSeparator())
        fail(QStringLiteral("%1 is a separator").arg(args.at(1)));
    if (parser.isSet(QStringLiteral("title")))
        bookmark.setFullText(parser.value(QStringLiteral("title")));
    if (parser.isSet(QStringLiteral("url"))) {
        if (bookmark.isGroup())
            fail(QStringLiteral("%1 is a folder and has no URL").arg(args.at(1)));
        bookmark.setUrlText(urlTextFromArgument(parser.value(QStringLiteral("url"))));
    }
    const VelBookmarkGroup parent = bookmark.parentGroup();
    save(parent.isNull() ? root() : parent);
    return 0;
}

int Tool::visit()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("visit takes URL (see velbookmarks visit --help)"));
    requireSound();
    const QString url = args.at(1);
    // The manager matches the stored address exactly; count the same way.
    int count = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &, int) {
        if (!bookmark.isGroup() && !bookmark.isSeparator()
            && bookmark.internalElement().attribute(QStringLiteral("href")) == url)
            ++count;
    });
    if (manager->updateAccessMetadata(url))
        save(root());
    out() << count << (count == 1 ? " bookmark" : " bookmarks") << " visited\n";
    return 0;
}
