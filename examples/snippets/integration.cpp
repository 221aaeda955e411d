// The examples of docs/integration.md and of the API reference. Each region
// between two "//! [name]" lines is shown there; the program is built with
// the project and run by nobody.
#include <velbookmarks.h>

#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>

#include <memory>

//! [owner]
class Owner : public VelBookmarkOwner
{
public:
    QString currentPageTitle() const override { return QStringLiteral("Qt"); }
    QUrl currentPageUrl() const override { return QUrl(QStringLiteral("https://www.qt.io/")); }
    void activateBookmark(
        const VelBookmark &bookmark, Qt::MouseButtons, Qt::KeyboardModifiers) override
    {
        // The button and the modifiers are ignored, so a middle click opens the page just as a
        // left click does, in whatever program the desktop has set for the URL.
        QDesktopServices::openUrl(bookmark.url());
    }
};
//! [owner]

class Window : public QMainWindow
{
public:
    void manage();
    void edit(VelBookmarkManager *manager);
    void showMenu(VelBookmarkManager *manager);
    void addDynamicMenu();
    void runDialog(VelBookmarkManager *manager, const QString &title, const QUrl &url);
    void import(VelBookmarkManager *manager, const QString &path);
    void importChecked(VelBookmarkManager *manager, const QString &path);
    void exportHtml(VelBookmarkManager *manager, const QString &path);

private:
    Owner owner; // outlives the menus
};

void Window::manage()
{
    //! [manager]
    VelBookmarkManager *manager = VelBookmarkManager::userBookmarksManager();
    // or: VelBookmarkManager::managerForFile(path, QStringLiteral("myapp"));
    VelBookmarkGroup root = manager->root();
    //! [manager]
    Q_UNUSED(root)
}

void Window::edit(VelBookmarkManager *manager)
{
    // The loop below ends at the first null entry, so an empty collection skips it. It sees the
    // direct children of the root only: a folder is printed, but not entered.
    VelBookmarkGroup root = manager->root();
    //! [edit]
    for (VelBookmark entry = root.first(); !entry.isNull(); entry = root.next(entry)) {
        if (entry.isGroup())
            qDebug() << "folder" << entry.fullText() << entry.address();
        else if (!entry.isSeparator())
            qDebug() << entry.fullText() << entry.url();
    }

    VelBookmarkGroup reading = root.createNewFolder(QStringLiteral("Reading"));
    reading.addBookmark(QStringLiteral("LWN"), QUrl(QStringLiteral("https://lwn.net/")), QString());
    // Called once after both edits, so that one save and one signal cover the new folder and its
    // bookmark.
    manager->emitChanged(reading); // saves, then emits bookmarksChanged("/N")
    //! [edit]
}

void Window::showMenu(VelBookmarkManager *manager)
{
    //! [menu]
    auto *actions = new VelActionCollection(this); // the host's registry of commands
    QMenu *menu = menuBar()->addMenu(tr("&Bookmarks"));
    auto *bookmarks = new VelBookmarkMenu(manager, &owner, menu, actions);
    //! [menu]
    Q_UNUSED(bookmarks)
}

void Window::addDynamicMenu()
{
    //! [dynamic-menu]
    TarnBookmarkMenu::DynMenuInfo info;
    info.show = true;
    info.type = QStringLiteral("netscape");
    info.location = QDir::home().filePath(QStringLiteral("old-bookmarks.html"));
    info.name = QStringLiteral("Old Browser");
    // The fields are filled in before this call, which takes them as one set. The first argument
    // is the key of the entry, apart from the name in info.
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("old-browser"), info);
    //! [dynamic-menu]
}

// The unique_ptr deletes the dialog on return. Should the dialog be a child of this window, its
// deletion also takes it off the window's list of children, so it is not deleted twice.
void Window::runDialog(VelBookmarkManager *manager, const QString &title, const QUrl &url)
{
    //! [dialog]
    std::unique_ptr<VelBookmarkDialog> dialog(owner.bookmarkDialog(manager, this));
    VelBookmark added = dialog->addBookmark(title, url, QStringLiteral("text-html"));
    //! [dialog]
    Q_UNUSED(added)
}

void Window::import(VelBookmarkManager *manager, const QString &path)
{
    //! [import]
    std::unique_ptr<VelBookmarkImporterBase> importer(
        VelBookmarkImporterBase::factory(QStringLiteral("netscape")));
    importer->setFileName(path);
    VelBookmarkGroup folder = manager->root().createNewFolder(QStringLiteral("Imported"));
    // The builder turns the importer's signals into entries of the folder. It must be connected
    // before parse(), which emits them: a signal without a receiver is lost.
    VelBookmarkDomBuilder builder(folder, manager);
    builder.connectImporter(importer.get());
    importer->parse();
    // One announcement after the whole parse, made for the root because that is where the new
    // folder was added.
    manager->emitChanged(manager->root());
    //! [import]
}

void Window::importChecked(VelBookmarkManager *manager, const QString &path)
{
    std::unique_ptr<VelBookmarkImporterBase> importer(
        VelBookmarkImporterBase::factory(QStringLiteral("netscape")));
    importer->setFileName(path);
    VelBookmarkGroup folder = manager->root().createNewFolder(QStringLiteral("Imported"));
    VelBookmarkDomBuilder builder(folder, manager);
    builder.connectImporter(importer.get());
    //! [import-error]
    importer->parse();
    // The importer reports a failure through error() and not by a result of parse(), so this test
    // has to follow the parse.
    if (importer->error() != VelError::NoError) {
        // Entries read before the failure are already in the folder, and go with it.
        manager->root().deleteBookmark(folder); // or keep what came before the failure
        QMessageBox::warning(
            this, tr("Import"), tr("Cannot import %1: %2").arg(path, importer->errorString()));
        // Leaves before emitChanged(), so a failed import is not announced as a change.
        return;
    }
    manager->emitChanged(manager->root());
    //! [import-error]
}

void Window::exportHtml(VelBookmarkManager *manager, const QString &path)
{
    //! [export]
    VelNSBookmarkExporterImpl exporter(path); // need not exist yet
    // Set before writeFile(), which does the writing.
    exporter.setUtf8(true);
    // There are two kinds of trouble. A failed export gets a message box; an export that worked
    // but could not keep the file it replaced only gets a line in the log.
    if (!exporter.writeFile(manager->root()))
        QMessageBox::warning(
            this, tr("Export"), tr("Cannot export to %1: %2").arg(path, exporter.errorString()));
    else if (exporter.backupError().isError())
        qWarning() << "the replaced file could not be kept:" << exporter.backupError().reason();
    //! [export]
}

int main()
{
    // No Window is ever made. Building the program is enough to check the examples against the
    // library's headers.
    return 0;
}
