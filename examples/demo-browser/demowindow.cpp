/*
 * Shows a small tabbed browser window whose bookmark menu and toolbar work on one shared bookmark
 * manager. Those menus and buttons are handed the DemoOwner, which answers questions about the
 * current page from the window's tabs and turns an activated bookmark into a call of openPage().
 * Typed addresses and the New Tab command end in openPage() too, which puts a page into a tab and
 * then refreshes the address line, the title and the menu's tab count. The toolbar is rebuilt from
 * the collection on the manager's change signals. A window opened for a bookmark uses the same
 * manager, so it shows the same collection.
 */
#include "demowindow.h"

#include <velbookmarks.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The "page" a tab shows: the demo has no web engine, so a page is its
// title and address in large type.
class Page : public QLabel
{
public:
    Page(const QUrl &url, const QString &title)
        : m_url(url)
        , m_title(title.isEmpty() ? url.toDisplayString() : title)
    {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        // The label reads this as rich text, so a title such as a<b has to be escaped or it would
        // be taken for markup. Passing both strings to one arg() call also keeps a %2 inside the
        // title from being replaced by the address.
        setText(QStringLiteral("<h1>%1</h1><p>%2</p>")
                    .arg(m_title.toHtmlEscaped(), m_url.toDisplayString().toHtmlEscaped()));
    }
    QUrl url() const { return m_url; }
    QString title() const { return m_title; }

private:
    QUrl m_url;
    QString m_title;
};

} // namespace

// Owner

DemoOwner::DemoOwner(DemoWindow *window)
    : m_window(window)
{ }

QString DemoOwner::currentPageTitle() const
{
    return m_window->pageTitle(m_window->currentTab());
}

QUrl DemoOwner::currentPageUrl() const
{
    return m_window->pageUrl(m_window->currentTab());
}

QString DemoOwner::currentPageIcon() const
{
    return QStringLiteral("text-html");
}

bool DemoOwner::canOpenTabs() const
{
    return true;
}

QList<VelBookmarkOwner::FutureBookmark> DemoOwner::openTabsAsBookmarks() const
{
    QList<FutureBookmark> pages;
    for (int tab = 0; tab < m_window->tabCount(); ++tab)
        pages.append(FutureBookmark(
            m_window->pageTitle(tab), m_window->pageUrl(tab), QStringLiteral("text-html")));
    return pages;
}

// Shift is tested first, so Ctrl+Shift or Shift with the middle button opens a window, not a tab.
// A plain click replaces the page in the current tab.
void DemoOwner::activateBookmark(
    const VelBookmark &bookmark, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    // As browsers do: a middle click or Ctrl opens a tab, Shift a window.
    if (modifiers & Qt::ShiftModifier)
        openInNewWindow(bookmark);
    else if ((buttons & Qt::MiddleButton) || (modifiers & Qt::ControlModifier))
        openInNewTab(bookmark);
    else
        m_window->openPage(bookmark.url(), bookmark.fullText(), false);
}

// Takes direct children only: subfolders and separators are passed over. Each new tab becomes the
// current one, so the last bookmark of the folder ends up in front.
void DemoOwner::openFolderinTabs(const VelBookmarkGroup &folder)
{
    for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
        if (!child.isGroup() && !child.isSeparator())
            openInNewTab(child);
    }
}

void DemoOwner::openInNewTab(const VelBookmark &bookmark)
{
    m_window->openPage(bookmark.url(), bookmark.fullText(), true);
}

void DemoOwner::openInNewWindow(const VelBookmark &bookmark)
{
    // The window has no parent, so WA_DeleteOnClose is what frees it. Its constructor has already
    // opened two start pages and selected the first; openPage() with false replaces that one, and
    // the second stays as another tab.
    auto *window = new DemoWindow(m_window->manager());
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->openPage(bookmark.url(), bookmark.fullText(), false);
    window->resize(m_window->size());
    window->show();
}

// Window

DemoWindow::DemoWindow(VelBookmarkManager *manager, QWidget *parent)
    : QMainWindow(parent)
    , m_manager(manager)
    , m_owner(this)
{
    setWindowTitle(QStringLiteral("Demo Browser"));

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    m_address = new QLineEdit(central);
    m_address->setPlaceholderText(QStringLiteral("Address"));
    m_title = new QLabel(central);
    m_tabs = new QTabWidget(central);
    m_tabs->setTabsClosable(true);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_address);
    layout->addWidget(m_title);
    layout->addWidget(m_tabs, 1);
    setCentralWidget(central);
    connect(m_address, &QLineEdit::returnPressed, this, &DemoWindow::slotAddressEntered);
    connect(m_tabs, &QTabWidget::currentChanged, this, &DemoWindow::slotCurrentTabChanged);
    // Deleting the page also removes its tab. The last tab cannot be closed, so the window keeps a
    // page to show.
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (m_tabs->count() > 1)
            delete m_tabs->widget(index);
    });

    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QIcon::fromTheme(QStringLiteral("tab-new")), QStringLiteral("New &Tab"), this,
        [this] { openPage(QUrl(QStringLiteral("about:blank")), QString(), true); });
    file->addSeparator();
    file->addAction(QIcon::fromTheme(QStringLiteral("document-import")),
        QStringLiteral("&Import Bookmarks…"), this, &DemoWindow::slotImport);
    file->addAction(QIcon::fromTheme(QStringLiteral("document-export")),
        QStringLiteral("&Export Bookmarks…"), this, &DemoWindow::slotExport);
    file->addSeparator();
    file->addAction(QIcon::fromTheme(QStringLiteral("application-exit")), QStringLiteral("&Quit"),
        qApp, &QApplication::closeAllWindows);

    // The browser's bookmark menu fills itself each time it is about to
    // show; its commands and entries go into the window's action collection.
    m_bookmarksMenu = menuBar()->addMenu(QStringLiteral("&Bookmarks"));
    m_actions = new VelActionCollection(this, QString());
    // Must exist before the first openPage() below, which uses m_menu without a test. The menu
    // holds on to m_owner, so the owner has to live as long as the menu does.
    m_menu.reset(new TarnBookmarkMenu(m_manager, &m_owner, m_bookmarksMenu, m_actions));

    m_toolbar = addToolBar(QStringLiteral("Bookmark Toolbar"));
    m_toolbar->setObjectName(QStringLiteral("bookmarkToolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With this policy a right click arrives as the signal connected below; otherwise the main
    // window would offer its own menu for showing and hiding toolbars.
    m_toolbar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        m_toolbar, &QWidget::customContextMenuRequested, this, &DemoWindow::slotToolbarContextMenu);
    connect(m_manager, &VelBookmarkManager::bookmarksChanged, this, &DemoWindow::rebuildToolbar);
    connect(m_manager, &VelBookmarkManager::changed, this, &DemoWindow::rebuildToolbar);
    // No change signal has come yet, so the first filling is done by hand.
    rebuildToolbar();

    statusBar()->showMessage(QStringLiteral("Collection: %1").arg(m_manager->path()));
    openPage(QUrl(QStringLiteral("https://www.qt.io/")), QStringLiteral("Qt"), true);
    openPage(QUrl(QStringLiteral("https://www.debian.org/")), QStringLiteral("Debian"), true);
    m_tabs->setCurrentIndex(0);
}

DemoWindow::~DemoWindow() = default;

void DemoWindow::openPage(const QUrl &url, const QString &title, bool newTab)
{
    auto *page = new Page(url, title);
    if (newTab || m_tabs->count() == 0) {
        m_tabs->setCurrentIndex(m_tabs->addTab(page, page->title()));
    } else {
        const int index = m_tabs->currentIndex();
        // Deleting the page drops its tab and makes a neighbour current, so the index is read
        // first and selected again afterwards. With tabs A, B, C and B current, index is 1: A, C
        // remain, the new page goes in at 1, and the order is A, new, C.
        delete m_tabs->widget(index);
        m_tabs->insertTab(index, page, page->title());
        m_tabs->setCurrentIndex(index);
    }
    m_menu->setNumberOfOpenTabs(m_tabs->count());
    slotCurrentTabChanged();
}

QString DemoWindow::pageTitle(int tab) const
{
    // The cast holds only because openPage() is the one place that adds tabs and it adds a Page.
    // For an index out of range, such as -1 when there are no tabs, widget() gives null and the
    // title is empty.
    const auto *page = static_cast<const Page *>(m_tabs->widget(tab));
    return page ? page->title() : QString();
}

QUrl DemoWindow::pageUrl(int tab) const
{
    const auto *page = static_cast<const Page *>(m_tabs->widget(tab));
    return page ? page->url() : QUrl();
}

int DemoWindow::currentTab() const
{
    return m_tabs->currentIndex();
}

int DemoWindow::tabCount() const
{
    return m_tabs->count();
}

void DemoWindow::slotAddressEntered()
{
    // Completes what was typed, so a bare host name gets a scheme. Empty text gives an invalid
    // address and leaves the page as it is.
    const QUrl url = QUrl::fromUserInput(m_address->text());
    if (url.isValid())
        openPage(url, QString(), false);
}

void DemoWindow::slotCurrentTabChanged()
{
    // The tab signal is connected before the menu is made, so this slot cannot take the menu for
    // granted.
    if (m_menu)
        m_menu->setNumberOfOpenTabs(m_tabs->count());
    const int tab = currentTab();
    m_address->setText(pageUrl(tab).toDisplayString());
    m_title->setText(QStringLiteral("<b>%1</b>").arg(pageTitle(tab).toHtmlEscaped()));
}

// The toolbar shows the toolbar folder: a button per bookmark, a drop-down
// menu per folder, rebuilt whenever the collection changes.
void DemoWindow::rebuildToolbar()
{
    m_toolbar->clear();
    // clear() takes the actions off the toolbar but does not delete them; they remain its children
    // and are found here. Only bookmark actions may go, since the toolbar owns others as well,
    // such as its toggleViewAction().
    const QList<QAction *> old
        = m_toolbar->findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly);
    for (QAction *action : old) {
        if (dynamic_cast<VelBookmarkActionInterface *>(action))
            delete action;
    }
    m_toolbarMenus.clear();
    const VelBookmarkGroup folder = m_manager->toolbar();
    for (VelBookmark child = folder.first(); !child.isNull(); child = folder.next(child)) {
        if (child.isSeparator()) {
            m_toolbar->addSeparator();
        } else if (child.isGroup()) {
            auto *action = new VelBookmarkActionMenu(child, m_toolbar);
            // Fills the button's drop-down with the folder found at this address. The object is
            // kept in m_toolbarMenus until the next rebuild.
            m_toolbarMenus.emplace_back(
                new TarnBookmarkMenu(m_manager, &m_owner, action->menu(), child.address()));
            m_toolbar->addAction(action);
            // The button exists only once the action has been added. InstantPopup opens the folder
            // on a plain click, without holding the button down.
            if (auto *button = qobject_cast<QToolButton *>(m_toolbar->widgetForAction(action)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else {
            m_toolbar->addAction(new VelBookmarkAction(child, &m_owner, m_toolbar));
        }
    }
}

void DemoWindow::slotToolbarContextMenu(const QPoint &pos)
{
    // Empty space gives a null action and a separator is no bookmark action; the cast yields null
    // for both and no menu appears.
    auto *entry = dynamic_cast<VelBookmarkActionInterface *>(m_toolbar->actionAt(pos));
    if (!entry)
        return;
    // popup() returns at once, so the menu has to be on the heap and deletes itself when it
    // closes.
    auto *menu = new TarnBookmarkContextMenu(entry->bookmark(), m_manager, &m_owner);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_toolbar->mapToGlobal(pos));
}

bool DemoWindow::importFile(const QString &type, const QString &path)
{
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        return false;
    VelBookmarkGroup root = m_manager->root();
    // Made before parsing because the builder puts the entries into it as the importer reports
    // them. An unknown type has returned by now, with the collection untouched.
    VelBookmarkGroup folder
        = root.createNewFolder(QStringLiteral("Imported from %1").arg(QFileInfo(path).fileName()));
    importer->setFileName(path);
    VelBookmarkDomBuilder builder(folder, m_manager);
    // Has to come before parse(): signals sent while nothing is connected are lost.
    builder.connectImporter(importer.get());
    importer->parse();
    if (importer->error() != VelError::NoError) {
        // What came before the failure stays out, with the folder.
        root.deleteBookmark(folder);
        statusBar()->showMessage(
            QStringLiteral("Cannot import %1: %2").arg(path, importer->errorString()));
        return false;
    }
    m_manager->emitChanged(root);
    return true;
}

void DemoWindow::slotImport()
{
    const QStringList types = { QStringLiteral("netscape"), QStringLiteral("mozilla"),
        QStringLiteral("xbel"), QStringLiteral("opera"), QStringLiteral("ie"),
        QStringLiteral("chromium"), QStringLiteral("firefox") };
    QStringList known;
    for (const QString &type : types) {
        // Asks the factory for an importer just to see whether the format is available; the
        // temporary pointer deletes it again. The dialog thus offers no type that importFile()
        // would turn down.
        if (std::unique_ptr<VelBookmarkImporterBase>(VelBookmarkImporterBase::factory(type)))
            known.append(type);
    }
    bool ok = false;
    const QString type = QInputDialog::getItem(
        this, QStringLiteral("Import Bookmarks"), QStringLiteral("Format:"), known, 0, false, &ok);
    if (!ok)
        return;
    // This format is read from a directory of favorites, the others from a single file. Cancelling
    // either dialog gives an empty path, and nothing is imported.
    const QString path = type == QLatin1String("ie")
        ? QFileDialog::getExistingDirectory(this, QStringLiteral("Favorites Directory"))
        : QFileDialog::getOpenFileName(this, QStringLiteral("Import Bookmarks"));
    if (!path.isEmpty())
        importFile(type, path);
}

void DemoWindow::slotExport()
{
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Bookmarks"),
        QStringLiteral("bookmarks.html"), QStringLiteral("HTML bookmarks (*.html)"));
    if (path.isEmpty())
        return;
    VelNSBookmarkExporterImpl exporter(path);
    exporter.setUtf8(true);
    // Writes the whole collection from the root. A failure is shown in a dialog, success only in
    // the status bar.
    if (!exporter.writeFile(m_manager->root())) {
        QMessageBox::warning(this, QStringLiteral("Export Bookmarks"),
            QStringLiteral("Cannot export to %1: %2").arg(path, exporter.errorString()));
        return;
    }
    statusBar()->showMessage(QStringLiteral("Exported to %1").arg(path));
}
