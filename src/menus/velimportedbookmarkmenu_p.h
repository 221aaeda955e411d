#ifndef VELIMPORTEDBOOKMARKMENU_P_H
#define VELIMPORTEDBOOKMARKMENU_P_H

#include <velactionmenu.h>
#include <velbookmarkactioninterface.h>
#include <velbookmarkmenu.h>
#include <velbookmarksglobal_p.h>

#include <QStack>

// A menu over another browser's bookmark file, filled from the file the
// first time it is shown and never changed afterwards. Its entries are not
// part of any collection.
class VELBOOKMARKS_AUTOTEST_EXPORT VelImportedBookmarkMenu : public VelBookmarkMenu
{
    Q_OBJECT
public:
    // The menu of a whole file, read when it is first shown.
    VelImportedBookmarkMenu(VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu,
        const QString &type, const QString &location);
    // The menu of a folder inside the file; the import fills it.
    VelImportedBookmarkMenu(
        VelBookmarkManager *manager, VelBookmarkOwner *owner, QMenu *parentMenu);
    ~VelImportedBookmarkMenu() override;

    // The refresh of the base class never touches the imported entries.
    void clear() override;
    void refill() override;

protected Q_SLOTS:
    void slotNSLoad();

private:
    friend class VelBookmarkMenuImporter;
    QString m_type;
    QString m_location;
};

// The sink of an import into a menu: bookmarks become bookmark actions,
// folders sub-menus, separators separators.
class VELBOOKMARKS_AUTOTEST_EXPORT VelBookmarkMenuImporter : public QObject
{
    Q_OBJECT
public:
    VelBookmarkMenuImporter(VelBookmarkManager *manager, VelImportedBookmarkMenu *menu);
    ~VelBookmarkMenuImporter() override;

    void importFile(const QString &location, const QString &type);

protected Q_SLOTS:
    void newBookmark(const QString &text, const QString &url, const QString &);
    void newFolder(const QString &text, bool, const QString &);
    void newSeparator();
    void endFolder();

private:
    QStack<VelImportedBookmarkMenu *> m_menus;
    VelImportedBookmarkMenu *m_topMenu;
    VelBookmarkManager *m_manager;
};

// The entry of a folder of an imported file; it carries a null bookmark.
class VELBOOKMARKS_AUTOTEST_EXPORT VelImportedBookmarkActionMenu : public VelActionMenu,
                                                                   public VelBookmarkActionInterface
{
    Q_OBJECT
public:
    VelImportedBookmarkActionMenu(const QIcon &icon, const QString &text, QObject *parent);
    ~VelImportedBookmarkActionMenu() override;
};

#endif
