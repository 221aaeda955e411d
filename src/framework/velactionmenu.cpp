#include "velactionmenu.h"

#include <QMenu>
#include <QPointer>

class VelActionMenuPrivate
{
public:
    // The menu has no parent widget: it belongs to the action. A guard, since
    // a host may still delete it itself.
    QPointer<QMenu> menu;
};

VelActionMenu::VelActionMenu(const QIcon &icon, const QString &text, QObject *parent)
    : VelActionMenu(text, parent)
{
    setIcon(icon);
}

VelActionMenu::VelActionMenu(const QString &text, QObject *parent)
    : QWidgetAction(parent)
    , d(new VelActionMenuPrivate)
{
    setText(text);
    d->menu = new QMenu;
    d->menu->setTitle(text);
    setMenu(d->menu);
}

VelActionMenu::~VelActionMenu()
{
    delete d->menu.data();
}
