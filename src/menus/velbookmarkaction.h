#ifndef VELBOOKMARKACTION_H
#define VELBOOKMARKACTION_H

#include <velbookmarkactioninterface.h>
#include <velbookmarks_export.h>

#include <QAction>

#include <memory>

class VelBookmarkOwner;
class VelBookmarkActionPrivate;

/// The menu entry of one bookmark. Choosing it opens the bookmark through the
/// owner, or through the desktop's URL handler when there is no owner. The
/// text, icon and tips are those of the moment of construction.
/// \ingroup menus
class VELBOOKMARKS_EXPORT VelBookmarkAction : public QAction, public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    /// The entry of bookmark, opened through owner (which may be null).
    VelBookmarkAction(const VelBookmark &bookmark, VelBookmarkOwner *owner, QObject *parent);
    ~VelBookmarkAction() override;

public Q_SLOTS:
    /// Opens the bookmark as chosen with mb and km: through the owner's
    /// VelBookmarkOwner::activateBookmark(), or the desktop's URL handler.
    void slotSelected(Qt::MouseButtons mb, Qt::KeyboardModifiers km);

private Q_SLOTS:
    void slotTriggered();

private:
    std::unique_ptr<VelBookmarkActionPrivate> d;
};

#endif
