// The smallest host: a window whose "Bookmarks" menu shows a collection.
// Usage: minimal-host [COLLECTION] [--smoke]  (--smoke: open the menu once, print it, quit)
#include <velbookmarks.h>

#include <QApplication>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstdio>

// Hands every activated bookmark to the desktop's URL handler; the button and modifier parameters
// stay unnamed because all clicks are treated alike.
class Owner : public VelBookmarkOwner
{
public:
    void activateBookmark(
        const VelBookmark &bookmark, Qt::MouseButtons, Qt::KeyboardModifiers) override
    {
        QDesktopServices::openUrl(bookmark.url());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // removeAll returns how many entries it dropped, so the flag may stand before or after the
    // path, and args.first() below is never the flag.
    const bool smoke = args.removeAll(QStringLiteral("--smoke")) > 0;
    VelBookmarkManager *manager = args.isEmpty()
        ? VelBookmarkManager::userBookmarksManager()
        : VelBookmarkManager::managerForFile(args.first(), QStringLiteral("minimal-host"));

    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("&Bookmarks"));
    // Locals are destroyed in reverse order, so the bookmark menu goes before the owner and the
    // actions whose addresses it was given.
    Owner owner;
    VelActionCollection actions(&window, QString());
    VelBookmarkMenu bookmarks(manager, &owner, menu, &actions);
    window.resize(640, 400);
    window.show();

    if (smoke) {
        // The zero timer fires only once exec() runs the event loop, so quit() has a running loop
        // to end.
        QTimer::singleShot(0, [menu] {
            Q_EMIT menu->aboutToShow();
            for (const QAction *action : menu->actions())
                std::printf("%s\n",
                    qPrintable(action->isSeparator() ? QStringLiteral("----") : action->text()));
            QApplication::quit();
        });
    }
    return app.exec();
}
