#ifndef VELACTIONMENU_H
#define VELACTIONMENU_H

#include <velbookmarks_export.h>

#include <QWidgetAction>

#include <memory>

class QMenu;
class VelActionMenuPrivate;

/// An action that carries a sub-menu. The menu is made with the action and
/// goes with it; added to a QMenu, the action shows as a sub-menu entry, and
/// its menu() emits aboutToShow each time it is about to open.
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelActionMenu : public QWidgetAction
{
    Q_OBJECT
public:
    /// An action showing icon and text, with a new, empty menu.
    VelActionMenu(const QIcon &icon, const QString &text, QObject *parent);
    /// An action showing text, with a new, empty menu.
    VelActionMenu(const QString &text, QObject *parent);
    ~VelActionMenu() override;

private:
    std::unique_ptr<VelActionMenuPrivate> d;
};

#endif
