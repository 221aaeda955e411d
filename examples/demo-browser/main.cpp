// demo-browser: a small browser-like window that hosts the bookmark library.
//
//   demo-browser [--file COLLECTION]   the window, on the demo's own collection
//   demo-browser --tour DIR            a scripted walk through the menus and the
//                                      dialog, a screenshot of each step in DIR

#include "demowindow.h"

#include <velbookmarks.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

// Replaces whatever is at path. Returns false if the copy fails or its permissions cannot be set.
bool copyResource(const QString &resource, const QString &path)
{
    // QFile::copy() neither creates directories nor overwrites a file, so the directory is made
    // and an old file removed first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    if (!QFile::copy(resource, path))
        return false;
    // Resources are read-only; the copy is the user's to edit.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString plain(QString text)
{
    // Menu texts double "&" so that titles make no mnemonics.
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    // Doubled ampersands are parked as a control character while the single ones go. "&Reading &&
    // Reference" thus becomes "Reading & Reference"; removing all of them at once would lose the
    // real one.
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Prints what a user would see: hidden actions are left out, and " >" marks an entry with a
// sub-menu.
void printMenu(const QString &title, const QMenu *menu)
{
    std::printf("%s\n", qPrintable(title));
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            std::printf("    ----\n");
        else
            std::printf(
                "    %s%s\n", qPrintable(plain(action->text())), action->menu() ? " >" : "");
    }
    // Output to a pipe or file is buffered, so flushing lets a listing appear while the tour is
    // still running.
    std::fflush(stdout);
}

// A scripted walk: each step acts, waits for the event loop to show the
// result, saves a picture of the window with its open popups, and goes on.
class Tour : public QObject
{
public:
    Tour(DemoWindow *window, const QString &directory, const QString &importFile)
        : m_window(window)
        , m_directory(directory)
        , m_importFile(importFile)
    { }

    // Acting and taking the picture are separate steps, so that the event loop can show and paint
    // a popup in between. The list is filled before next() first reads it.
    void start()
    {
        m_steps = {
            [this] { openBookmarksMenu(); },
            [this] {
                shoot(QStringLiteral("01-bookmarks-menu"));
                printMenu(QStringLiteral("Bookmarks menu:"), m_window->bookmarksMenu());
            },
            [this] { openSubMenu(); },
            [this] {
                shoot(QStringLiteral("02-submenu"));
                // Stays null if openSubMenu() found no matching folder; the tour then goes on
                // without this listing.
                if (m_subMenu)
                    printMenu(QStringLiteral("Sub-menu:"), m_subMenu);
            },
            [this] { openContextMenu(); },
            [this] {
                shoot(QStringLiteral("03-context-menu"));
                // The context menu was opened last, so it is the active popup here.
                if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
                    printMenu(QStringLiteral("Context menu:"), menu);
            },
            [this] {
                // shoot() paints every visible menu, so the menus left open by earlier steps would
                // show up in the dialog's picture.
                closePopups();
                addBookmark();
            },
            [this] { importAndShow(); },
            [this] {
                shoot(QStringLiteral("05-after-import"));
                printMenu(
                    QStringLiteral("Bookmarks menu after the import:"), m_window->bookmarksMenu());
                closePopups();
            },
        };
        next();
    }

    bool failed() const { return m_failed; }

private:
    void next()
    {
        // Past the last step, quit() ends the app.exec() in main.
        if (m_step >= m_steps.size()) {
            QApplication::quit();
            return;
        }
        const auto step = m_steps.at(m_step++);
        // The following step is scheduled only after this one returns. addBookmark() runs a modal
        // dialog with its own event loop, and the import step therefore cannot start while it is
        // open. The nine steps take at least 9 x 150 = 1350 ms in total.
        QTimer::singleShot(150, this, [this, step] {
            step();
            next();
        });
    }

    void openBookmarksMenu()
    {
        QMenuBar *bar = m_window->menuBar();
        QMenu *menu = m_window->bookmarksMenu();
        // Places the menu under its title in the menu bar, as a click would. popup() does not
        // block, so the next step can be scheduled.
        menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    }

    void openSubMenu()
    {
        QMenu *menu = m_window->bookmarksMenu();
        for (QAction *action : menu->actions()) {
            // Compares the text without mnemonic marks, so the match does not depend on where an
            // ampersand stands.
            if (action->menu() && action->isVisible()
                && plain(action->text()).startsWith(QLatin1String("Reading"))) {
                // Highlights the entry and opens its menu at the entry's top right corner, where
                // Qt would put it for a pointer resting there.
                menu->setActiveAction(action);
                m_subMenu = action->menu();
                m_subMenu->popup(menu->mapToGlobal(menu->actionGeometry(action).topRight()));
                return;
            }
        }
        std::printf("tour: no folder \"Reading & Reference\" in the menu\n");
        // The remaining steps still run; the flag turns the exit code into 1 at the end.
        m_failed = true;
    }

    void openContextMenu()
    {
        if (!m_subMenu)
            return;
        for (QAction *action : m_subMenu->actions()) {
            // Takes the first plain bookmark: the cast rules out separators and commands that are
            // not bookmark entries, and the menu() test rules out folders.
            if (dynamic_cast<VelBookmarkActionInterface *>(action) && !action->menu()) {
                m_subMenu->setActiveAction(action);
                // Stands in for a right click, sending the signal with a position in the menu's
                // own coordinates, the centre of the entry. No mouse event is involved.
                Q_EMIT m_subMenu->customContextMenuRequested(
                    m_subMenu->actionGeometry(action).center());
                return;
            }
        }
    }

    void closePopups()
    {
        // Popups stack, and closing the top one makes the one below active, so this goes on until
        // none is left.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }

    void addBookmark()
    {
        std::unique_ptr<VelBookmarkDialog> dialog(
            m_window->owner()->bookmarkDialog(m_window->manager(), m_window));
        // The dialog is modal: the picture is taken, and the dialog accepted,
        // from inside its event loop.
        QTimer::singleShot(300, this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                shoot(QStringLiteral("04-add-dialog"), modal);
                // Accepting ends the dialog's event loop, which lets addBookmark() below return
                // its result.
                if (auto *box = qobject_cast<QDialog *>(modal))
                    box->accept();
            }
        });
        const VelBookmark added = dialog->addBookmark(m_window->owner()->currentPageTitle(),
            m_window->owner()->currentPageUrl(), m_window->owner()->currentPageIcon());
        std::printf("Add Bookmark dialog: %s\n",
            added.isNull()
                ? "nothing added"
                : qPrintable(
                    QStringLiteral("added \"%1\" at %2").arg(added.fullText(), added.address())));
    }

    void importAndShow()
    {
        m_window->importFile(QStringLiteral("netscape"), m_importFile);
        std::printf("Imported %s\n", qPrintable(QFileInfo(m_importFile).fileName()));
        // Opens the menu again so that the next step can picture and print it with the imported
        // folder.
        openBookmarksMenu();
    }

    // The window as the user sees it: its own picture with every open popup
    // (menus, dialogs) painted where it stands.
    void shoot(const QString &name, QWidget *extra = nullptr)
    {
        QImage image(m_window->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.drawPixmap(0, 0, m_window->grab());
        // Turns screen positions into picture positions: with the window at (100, 50), a menu at
        // (110, 80) is painted at (10, 30).
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        QList<QWidget *> layers;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            // Dialogs are no QMenu and are not collected here; they come in through extra, which
            // is appended last and so painted on top.
            if (widget != m_window && widget->isVisible() && qobject_cast<QMenu *>(widget))
                layers.append(widget);
        }
        if (extra)
            layers.append(extra);
        for (QWidget *widget : layers) {
            QPoint at = widget->mapToGlobal(QPoint(0, 0)) - origin;
            // Replaces the real position: in a window of 960 x 640, a dialog of 400 x 300 lands at
            // (280, 170).
            if (widget == extra) // dialogs are centred on the window
                at = QPoint((m_window->width() - widget->width()) / 2,
                    (m_window->height() - widget->height()) / 2);
            painter.drawPixmap(at, widget->grab());
            if (widget == extra) { // a window frame, which the offscreen platform does not draw
                painter.setPen(m_window->palette().color(QPalette::Dark));
                // An outline drawn with a QRect reaches one pixel past its width and height.
                // Moving only the top left corner out by one therefore puts the line just outside
                // the dialog on all four sides.
                painter.drawRect(QRect(at, widget->size()).adjusted(-1, -1, 0, 0));
            }
        }
        // Finishes painting before the image is saved.
        painter.end();
        const QString path = QDir(m_directory).filePath(name + QLatin1String(".png"));
        if (!image.save(path)) {
            std::printf("tour: could not save %s\n", qPrintable(path));
            m_failed = true;
            return;
        }
        std::printf("[%s]\n", qPrintable(path));
    }

    DemoWindow *m_window;
    QString m_directory;
    QString m_importFile;
    // Set by openSubMenu() and used by the steps after it; null means that the folder was not
    // found.
    QMenu *m_subMenu = nullptr;
    QList<std::function<void()>> m_steps;
    int m_step = 0;
    bool m_failed = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("demo-browser"));
    QApplication::setApplicationDisplayName(QStringLiteral("Demo Browser"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A small browser window hosting VelBookmarks."));
    parser.addHelpOption();
    parser.addOption({ QStringLiteral("file"), QStringLiteral("The collection to show."),
        QStringLiteral("PATH") });
    parser.addOption({ QStringLiteral("tour"),
        QStringLiteral("Walk through the menus and the dialog, saving a screenshot "
                       "of each step into DIR, then quit."),
        QStringLiteral("DIR") });
    parser.process(app);

    // Deleted with its contents when main returns. Declared before the window, it outlives the
    // window that shows a collection stored in it.
    QTemporaryDir scratch;
    QString collection = parser.value(QStringLiteral("file"));
    const bool touring = parser.isSet(QStringLiteral("tour"));
    if (touring) {
        // The tour starts from the demo collection every time.
        collection = scratch.filePath(QStringLiteral("bookmarks.xml"));
        if (!copyResource(QStringLiteral(":/demo/demo-bookmarks.xml"), collection))
            qFatal("demo-browser: cannot write %s", qPrintable(collection));
    } else if (collection.isEmpty()) {
        // The location depends on the application name, which is why that is set at the top of
        // main.
        collection = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QLatin1String("/bookmarks.xml");
        // The demo collection is copied only if there is none yet, so the user's edits survive
        // later starts.
        if (!QFileInfo::exists(collection))
            copyResource(QStringLiteral(":/demo/demo-bookmarks.xml"), collection);
    }
    VelBookmarkManager *manager
        = VelBookmarkManager::managerForFile(collection, QStringLiteral("demo-browser"));

    DemoWindow window(manager);
    window.resize(960, 640);
    window.show();
    if (!touring)
        return app.exec();

    const QString directory = parser.value(QStringLiteral("tour"));
    if (!QDir().mkpath(directory))
        qFatal("demo-browser: cannot create %s", qPrintable(directory));
    const QString importFile = scratch.filePath(QStringLiteral("other-browser.html"));
    copyResource(QStringLiteral(":/demo/import-sample.html"), importFile);
    // The tour lives on main's stack, and start() only sets a timer; the steps run inside
    // app.exec() below.
    Tour tour(&window, directory, importFile);
    tour.start();
    const int code = app.exec();
    // A missing folder or an unsaved picture gives exit code 1, so a calling script can tell that
    // the tour was incomplete.
    return tour.failed() ? 1 : code;
}
