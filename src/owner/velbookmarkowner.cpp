/*
 * Gives a host's subclass neutral answers to inherit: an empty current page, no tabs, both
 * commands enabled. Requests for a new tab or window go back to the subclass through
 * activateBookmark(). FutureBookmark keeps its values in a reference-counted block that copies
 * share.
 */
#include "velbookmarkowner.h"

#include <QSharedData>

class VelBookmarkOwner::FutureBookmark::Private : public QSharedData
{
public:
    Private(const QString &title, const QUrl &url, const QString &icon)
        : title(title)
        , url(url)
        , icon(icon)
    { }

    const QString title;
    const QUrl url;
    const QString icon;
};

VelBookmarkOwner::FutureBookmark::FutureBookmark(
    const QString &title, const QUrl &url, const QString &icon)
    : d(new Private(title, url, icon))
{ }

// Defaulted here, not in the header, because QSharedDataPointer needs the complete Private to
// release the last reference.
VelBookmarkOwner::FutureBookmark::FutureBookmark(const FutureBookmark &other) = default;

VelBookmarkOwner::FutureBookmark &VelBookmarkOwner::FutureBookmark::operator=(
    const FutureBookmark &other)
    = default;

VelBookmarkOwner::FutureBookmark::~FutureBookmark() = default;

QString VelBookmarkOwner::FutureBookmark::title() const
{
    // d is const here, so this reads the shared block without detaching it.
    return d->title;
}

QUrl VelBookmarkOwner::FutureBookmark::url() const
{
    return d->url;
}

QString VelBookmarkOwner::FutureBookmark::icon() const
{
    return d->icon;
}

VelBookmarkOwner::~VelBookmarkOwner() = default;

QString VelBookmarkOwner::currentPageTitle() const
{
    return QString();
}

QUrl VelBookmarkOwner::currentPageUrl() const
{
    return QUrl();
}

QString VelBookmarkOwner::currentPageIcon() const
{
    return QString();
}

bool VelBookmarkOwner::canOpenTabs() const
{
    return false;
}

QList<VelBookmarkOwner::FutureBookmark> VelBookmarkOwner::openTabsAsBookmarks() const
{
    return QList<FutureBookmark>();
}

bool VelBookmarkOwner::enableOption(BookmarkOption option) const
{
    // An option added to the enum stays off until it is listed here.
    switch (option) {
    case EnableAddBookmark:
    case EnableEditBookmarks:
        return true;
    }
    return false;
}

void VelBookmarkOwner::openFolderinTabs(const VelBookmarkGroup &) { }

// bookmarkDialog() is defined with the dialog (velbookmarkdialog.cpp), which
// sits above the owner.

void VelBookmarkOwner::openInNewTab(const VelBookmark &bookmark)
{
    // The host sees a plain left click; an activateBookmark() that answers one by calling this
    // default would recurse without end.
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}

void VelBookmarkOwner::openInNewWindow(const VelBookmark &bookmark)
{
    activateBookmark(bookmark, Qt::LeftButton, Qt::NoModifier);
}
