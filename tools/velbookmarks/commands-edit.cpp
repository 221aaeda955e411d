// Commands that change the collection.

#include "tool.h"

namespace {

// Where the collection has a bookmark of url already; empty for nowhere.
QString addressOfUrl(const VelBookmarkGroup &root, const QString &url)
{
    // The walk goes on to its end after a match, so the test for an empty result is what keeps the
    // first address. The comparison is by exact text: two spellings of one URL count as different.
    QString found;
    walk(root, QString(), 0, [&](const VelBookmark &bookmark, const QString &address, int) {
        if (found.isEmpty() && !bookmark.isGroup() && !bookmark.isSeparator()
            && bookmark.urlText() == url)
            found = address;
    });
    return found;
}

// Says what is doubtful about a URL argument stored as url.
void warnAboutUrl(const QString &typed, const QString &url)
{
    // Blanks around the argument alone cause no warning, as the comparison is with the trimmed
    // text. Both cases only warn; the entry is stored regardless.
    if (url != typed.trimmed())
        warn(Tool::tr("\"%1\" is no complete URL; stored as %2").arg(typed, url));
    else if (!QUrl(url).isValid())
        warn(Tool::tr("\"%1\" is no valid URL; stored as typed").arg(typed));
}

} // namespace

int Tool::add()
{
    expectArguments(2, 2);
    const QStringList args = parser.positionalArguments();
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const QString url = urlTextFromArgument(args.at(2));
    // Looked up before anything is added, so a refused duplicate leaves the collection as it was.
    const QString existing = addressOfUrl(root(), url);
    if (!existing.isEmpty() && !parser.isSet(QStringLiteral("force")))
        fail(tr("%1 is bookmarked already, at %2 (--force adds it again)").arg(url, existing));
    warnAboutUrl(args.at(2), url);
    // Created with an empty QUrl and given its text afterwards, so the address does not pass
    // through QUrl, which could rewrite it or reject it.
    VelBookmark added = folder.addBookmark(args.at(1), QUrl(), QString());
    added.setUrlText(url);
    save(folder);
    out() << added.address() << '\n';
    return 0;
}

int Tool::mkdir()
{
    expectArguments(1, 1);
    const QStringList args = parser.positionalArguments();
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const VelBookmarkGroup created = folder.createNewFolder(args.at(1));
    save(folder);
    out() << created.address() << '\n';
    return 0;
}

int Tool::rm()
{
    expectArguments(1, 1);
    const QStringList args = parser.positionalArguments();
    requireSound();
    // Both spellings of the root are turned away here because the removal below works through the
    // parent folder, which the root does not have.
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(tr("the root folder cannot be removed"));
    const VelBookmark bookmark = entryAt(args.at(1));
    // The parent is fetched while the entry is still in the tree; it is needed both to delete the
    // entry and to save.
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
    expectArguments(1, 1);
    // Equal flags mean that both options were given or neither, and each of these leaves the
    // target unclear.
    if (hasAfter == hasFolder)
        usageError(tr("mv takes ADDRESS and one of --after ADDRESS or --folder ADDRESS"));
    requireSound();
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(tr("the root folder cannot be moved"));
    const VelBookmark bookmark = entryAt(args.at(1));
    const VelBookmarkGroup oldParent = bookmark.parentGroup();
    VelBookmarkGroup newParent;
    VelBookmark after;
    if (hasAfter) {
        after = entryAt(parser.value(QStringLiteral("after")));
        // An entry placed after itself stays where it is, so nothing is saved and no address is
        // printed.
        if (after == bookmark)
            return 0;
        newParent = after.parentGroup();
        if (newParent.isNull())
            fail(tr("nothing can be moved after the root folder"));
    } else {
        newParent = folderAt(parser.value(QStringLiteral("folder")));
        // To the end: after the folder's last entry (a null one moves to the front).
        for (VelBookmark child = newParent.first(); !child.isNull();
             child = newParent.next(child)) {
            // The moved entry must not become its own predecessor. In a folder of A, B and C,
            // moving C to the end gives B as after, and C stays last; if C is the only entry,
            // after stays null.
            if (child != bookmark)
                after = child;
        }
    }
    if (!newParent.moveBookmark(bookmark, after))
        fail(tr("%1 cannot be moved into itself").arg(args.at(1)));
    // Both folders changed; their common parent covers both announcements.
    const QString common = VelBookmark::commonParent(oldParent.address(), newParent.address());
    // An empty common address stands for the root, which is then used directly instead of being
    // looked up.
    const VelBookmark commonEntry
        = common.isEmpty() ? VelBookmark(root()) : manager->findByAddress(common);
    save(commonEntry.isGroup() ? commonEntry.toGroup() : root());
    // Read after the move, so this is the entry's new place; its old address may now belong to a
    // sibling.
    out() << bookmark.address() << '\n';
    return 0;
}

int Tool::edit()
{
    expectArguments(1, 1);
    const QStringList args = parser.positionalArguments();
    if (!parser.isSet(QStringLiteral("title")) && !parser.isSet(QStringLiteral("url")))
        usageError(tr("edit needs --title or --url"));
    requireSound();
    VelBookmark bookmark = entryAt(args.at(1));
    if (bookmark.isSeparator())
        fail(tr("%1 is a separator").arg(args.at(1)));
    if (parser.isSet(QStringLiteral("title")))
        bookmark.setFullText(parser.value(QStringLiteral("title")));
    if (parser.isSet(QStringLiteral("url"))) {
        // A folder given both --title and --url ends here with its title already changed in
        // memory, but before save() is reached.
        if (bookmark.isGroup())
            fail(tr("%1 is a folder and has no URL").arg(args.at(1)));
        const QString typed = parser.value(QStringLiteral("url"));
        const QString url = urlTextFromArgument(typed);
        warnAboutUrl(typed, url);
        bookmark.setUrlText(url);
    }
    const VelBookmarkGroup parent = bookmark.parentGroup();
    // The root folder can be given a title too; having no parent, it is saved as itself.
    save(parent.isNull() ? root() : parent);
    return 0;
}

int Tool::visit()
{
    expectArguments(1, 1);
    const QStringList args = parser.positionalArguments();
    requireSound();
    // Taken as typed, without the completion that add() and edit() apply through
    // urlTextFromArgument().
    const QString url = args.at(1);
    // The manager matches the stored address exactly; count the same way.
    int count = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &, int) {
        if (!bookmark.isGroup() && !bookmark.isSeparator()
            && bookmark.internalElement().attribute(QStringLiteral("href")) == url)
            ++count;
    });
    // The save depends on the manager reporting a change. The count is printed either way, and the
    // exit status is 0 even for no match.
    if (manager->updateAccessMetadata(url))
        save(root());
    out() << tr("%1 visited").arg(bookmarkCount(count)) << '\n';
    return 0;
}
