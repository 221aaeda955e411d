#ifndef DEMOWINDOW_H
#define DEMOWINDOW_H

#include <velbookmarkowner.h>

#include <QMainWindow>
#include <QUrl>

#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolBar;
class VelActionCollection;
class VelBookmarkManager;
class TarnBookmarkMenu;
class VelBookmarkMenu;
class DemoWindow;

// The demo's side of the bookmark menus: it says what the current tab shows
// and opens what the user chose, in this tab, a new tab or a new window.
class DemoOwner : public VelBookmarkOwner
{
public:
    explicit DemoOwner(DemoWindow *window);

    QString currentPageTitle() const override;
    QUrl currentPageUrl() const override;
    QString currentPageIcon() const override;
    bool canOpenTabs() const override;
    QList<FutureBookmark> openTabsAsBookmarks() const override;
    void activateBookmark(const VelBookmark &bookmark, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers modifiers) override;
    void openFolderinTabs(const VelBookmarkGroup &folder) override;
    void openInNewTab(const VelBookmark &bookmark) override;
    void openInNewWindow(const VelBookmark &bookmark) override;

private:
    DemoWindow *m_window;
};

// A browser-like main window: address bar, tabs, a "Bookmarks" menu, a
// bookmark toolbar, and import and export commands.
class DemoWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit DemoWindow(VelBookmarkManager *manager, QWidget *parent = nullptr);
    ~DemoWindow() override;

    void openPage(const QUrl &url, const QString &title, bool newTab);
    QString pageTitle(int tab) const;
    QUrl pageUrl(int tab) const;
    int currentTab() const;
    int tabCount() const;

    VelBookmarkManager *manager() const { return m_manager; }
    QMenu *bookmarksMenu() const { return m_bookmarksMenu; }
    QToolBar *bookmarkToolbar() const { return m_toolbar; }
    DemoOwner *owner() { return &m_owner; }

    // Reads a file of another browser into a new folder at the end of the collection.
    bool importFile(const QString &type, const QString &path);

private Q_SLOTS:
    void slotImport();
    void slotExport();
    void slotAddressEntered();
    void slotCurrentTabChanged();
    void rebuildToolbar();
    void slotToolbarContextMenu(const QPoint &pos);

private:
    VelBookmarkManager *m_manager;
    DemoOwner m_owner;
    QLineEdit *m_address = nullptr;
    QLabel *m_title = nullptr;
    QTabWidget *m_tabs = nullptr;
    QMenu *m_bookmarksMenu = nullptr;
    QToolBar *m_toolbar = nullptr;
    VelActionCollection *m_actions = nullptr;
    std::unique_ptr<TarnBookmarkMenu> m_menu;
    std::vector<std::unique_ptr<VelBookmarkMenu>> m_toolbarMenus;
};

#endif
