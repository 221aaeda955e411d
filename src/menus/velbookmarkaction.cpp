/*
 * Shows one bookmark as a menu action and opens it when chosen. slotTriggered() adds the current
 * mouse and keyboard state and passes on to slotSelected(), which can also be called directly with
 * a state of the caller's choice.
 */
#include "velbookmarkaction.h"

#include "velbookmarkactiontext_p.h"
#include "velbookmarkowner.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>

class VelBookmarkActionPrivate
{
public:
    // Not owned; it has to outlive the action when it is set.
    VelBookmarkOwner *owner = nullptr;
};

VelBookmarkAction::VelBookmarkAction(
    const VelBookmark &bookmark, VelBookmarkOwner *owner, QObject *parent)
    : QAction(VelBookmarkActionText::displayText(bookmark), parent)
    , VelBookmarkActionInterface(bookmark)
    , d(new VelBookmarkActionPrivate)
{
    d->owner = owner;
    setIcon(QIcon::fromTheme(bookmark.icon()));
    setIconText(text());
    const QString location = bookmark.url().toDisplayString(QUrl::PreferLocalFile);
    setToolTip(location);
    setStatusTip(location);
    setWhatsThis(location);
    const QString description = bookmark.description();
    // A description replaces the location in the tool tip only; the status tip and the "What's
    // This" text keep the location. This must therefore come after the calls above.
    if (!description.isEmpty())
        setToolTip(description);
    connect(this, &QAction::triggered, this, &VelBookmarkAction::slotTriggered);
}

VelBookmarkAction::~VelBookmarkAction() = default;

void VelBookmarkAction::slotTriggered()
{
    // triggered() carries neither buttons nor modifiers, so they are read from the application at
    // this moment.
    slotSelected(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
}

void VelBookmarkAction::slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km)
{
    if (d->owner)
        d->owner->activateBookmark(bookmark(), mb, km);
    else
        QDesktopServices::openUrl(bookmark().url());
}
