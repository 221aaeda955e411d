// Shows the library's menus and its dialog offscreen and prints what the user
// reads in them, one line each: "<what>: text|text|...". Warnings and errors
// are printed as "warning: ..." lines, apart from the offscreen platform's own.
#include <velbookmarks.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {

// Answers with one fixed page and ignores activation, so the printed texts depend on the library
// and the locale alone.
class Owner : public VelBookmarkOwner
{
public:
    QString currentPageTitle() const override { return QStringLiteral("Page"); }
    QUrl currentPageUrl() const override { return QUrl(QStringLiteral("https://page.example/")); }
    bool canOpenTabs() const override { return true; }
    void activateBookmark(const VelBookmark &, Qt::MouseButtons, Qt::KeyboardModifiers) override { }
};

void print(const char *what, const QStringList &texts)
{
    std::printf("%s: %s\n", what, qPrintable(texts.join(QLatin1Char('|'))));
}

QStringList entries(QMenu *menu)
{
    // The menu is never popped up here, so the signal is sent by hand to let a menu that fills
    // itself on showing do so before its actions are read.
    Q_EMIT menu->aboutToShow();
    QStringList texts;
    const auto actions = menu->actions();
    for (const QAction *action : actions) {
        // Separators are skipped, so they leave no empty field between two bars.
        if (!action->isSeparator())
            texts.append(action->text());
    }
    return texts;
}

// What passes the filter goes to stdout among the report lines. TestCatalogueLoader compares the
// whole output with the expected lines, so a single extra warning fails its row.
void messages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    // What the offscreen platform and a bare environment say about themselves.
    if (message.startsWith(QLatin1String("This plugin does not support"))
        || message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR")))
        return;
    std::printf("warning: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Installed before the application object, so that messages from the platform's start-up pass
    // through the filter too.
    qInstallMessageHandler(messages);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    // The addresses used below follow from this order: "/0" is bookmark A and "/1" is folder F,
    // which holds B.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel version=\"1.0\">"
               "<bookmark href=\"https://a.example/\"><title>A</title></bookmark>"
               "<folder><title>F</title>"
               "<bookmark href=\"https://b.example/\"><title>B</title></bookmark></folder>"
               "</xbel>\n");
    // Closing writes out buffered text before the manager is given the path.
    file.close();
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    Owner owner;

    QMenu menu;
    VelBookmarkMenu root(manager, &owner, &menu);
    print("menu", entries(&menu));
    // F is the last entry in the file and in the menu, so the last action carries its submenu.
    // Keep this after the print above, which has sent the menu its aboutToShow.
    print("folder", entries(menu.actions().last()->menu()));

    QMenu browserMenu;
    VelActionCollection collection(nullptr);
    TarnBookmarkMenu browser(manager, &owner, &browserMenu, &collection);
    print("browser", entries(&browserMenu));

    TarnBookmarkContextMenu bookmarkContext(
        manager->findByAddress(QStringLiteral("/0")), manager, &owner);
    print("bookmark context", entries(&bookmarkContext));
    VelBookmarkContextMenu folderContext(
        manager->findByAddress(QStringLiteral("/1")), manager, &owner);
    print("folder context", entries(&folderContext));

    // Each dialog reports what it shows once it runs, and is cancelled.
    const auto report = [](VelBookmarkDialog *dialog, const char *what) {
        // The timer fires only once an event loop runs, by then the dialog's own. The name is
        // captured by value because this lambda has returned by that time.
        QTimer::singleShot(0, dialog, [dialog, what] {
            // Title, labels, buttons and the tree's first item, in that order, as in "properties
            // dialog: Bookmark Properties|Name:|Location:|Comment:|Update|Cancel|Bookmarks".
            QStringList texts = { dialog->windowTitle() };
            const auto labels = dialog->findChildren<QLabel *>();
            for (const QLabel *label : labels)
                texts.append(label->text());
            const auto buttons = dialog->findChildren<QPushButton *>();
            for (const QPushButton *button : buttons)
                texts.append(button->text());
            if (const auto *tree = dialog->findChild<QTreeWidget *>())
                texts.append(tree->topLevelItem(0)->text(0));
            print(what, texts);
            dialog->reject();
        });
    };
    VelBookmarkDialog properties(manager);
    // Must be scheduled before the dialog is opened: the reject in the timer is what closes it, as
    // no user is there to do so.
    report(&properties, "properties dialog");
    properties.editBookmark(manager->findByAddress(QStringLiteral("/0")));
    VelBookmarkDialog add(manager);
    report(&add, "add dialog");
    add.addBookmark(
        QStringLiteral("Page"), QUrl(QStringLiteral("https://page.example/")), QString());
    return 0;
}
