// Figures for the browser's menus on large files, each against a yardstick
// measured in the same run:
//  (a) the first showing of an imported-bookmark menu over a Netscape file of
//      10,000 bookmarks, against the sum of the same file imported into a
//      sink that only counts events and a bare QMenu of 10,000 plain QActions
//      shown once (target: at most 1.5x);
//  (b) the first showing of a browser menu over a collection of 10,000
//      bookmarks, with a dynamic menu configured, against the plain bookmark
//      menu over the same collection (target: at most 1.2x).
// Prints a table with met / MISSED.
#include <tarnbookmarkmenu.h>
#include <velactioncollection.h>
#include <velbookmarkmanager.h>
#include <velimportedbookmarkmenu_p.h>
#include <velnsbookmarkimporterimpl.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int entries = 10000;
constexpr int runs = 7;

QtMessageHandler nextHandler = nullptr;

// The offscreen platform warns about window operations it cannot do.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray netscapeFile()
{
    QByteArray file = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                      "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    for (int i = 0; i < entries; ++i)
        file += "    <DT><A HREF=\"https://example.org/page/" + QByteArray::number(i)
            + "\" ADD_DATE=\"1600000000\">Page " + QByteArray::number(i) + " &amp; more</A>\n";
    return file + "</DL><p>\n";
}

QByteArray xbelFile()
{
    QByteArray file = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n"
                      "<xbel version=\"1.0\">";
    for (int i = 0; i < entries; ++i)
        file += "<bookmark href=\"https://example.org/page/" + QByteArray::number(i)
            + "\"><title>Page " + QByteArray::number(i) + " &amp; more</title></bookmark>";
    return file + "</xbel>\n";
}

// Shows menu as a user's click does, and closes it again.
void showOnce(QMenu *menu)
{
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

// One measurement: prepare, time work, clean up.
double timeMs(const std::function<void()> &prepare, const std::function<void()> &work,
    const std::function<void()> &after)
{
    prepare();
    QElapsedTimer timer;
    timer.start();
    work();
    const double ms = timer.nsecsElapsed() / 1e6;
    after();
    return ms;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void figure(const char *what, double ms)
{
    std::printf("%-62s %10.3f ms\n", what, ms);
}

void ratio(const char *what, double ms, double yardstick, double target)
{
    std::printf("%-62s %10.3f ms  x%-5.2f (target x%.1f)  %s\n", what, ms, ms / yardstick, target,
        ms <= target * yardstick ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The user's collection and configuration of this run, not the real ones.
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    QApplication app(argc, argv);
    nextHandler = qInstallMessageHandler(quietPlatform);

    const QString netscape = home.filePath(QStringLiteral("other/bookmarks.html"));
    const QString userFile = home.filePath(QStringLiteral("data/tarn/bookmarks.xml"));
    if (!writeFile(netscape, netscapeFile()) || !writeFile(userFile, xbelFile())) {
        std::fprintf(stderr, "bench_browsermenus: cannot write into %s\n", qPrintable(home.path()));
        return 1;
    }
    VelBookmarkManager *user = VelBookmarkManager::userBookmarksManager();
    user->root();
    TarnBookmarkMenu::setDynamicBookmarks(QStringLiteral("other"),
        { true, netscape, QStringLiteral("netscape"), QStringLiteral("Other") });

    std::unique_ptr<QMenu> menu;
    std::unique_ptr<VelBookmarkMenu> bookmarkMenu;
    std::unique_ptr<VelActionCollection> collection;
    const auto fresh = [&] {
        bookmarkMenu.reset();
        menu = std::make_unique<QMenu>();
        collection = std::make_unique<VelActionCollection>(nullptr);
    };
    const auto done = [&] {
        bookmarkMenu.reset();
        menu.reset();
        collection.reset();
    };

    std::printf("Browser menus, %d entries, median of %d runs\n", entries, runs);

    int counted = 0;
    const auto countEvents = [&] {
        VelNSBookmarkImporterImpl importer;
        importer.setFileName(netscape);
        QObject::connect(&importer, &VelBookmarkImporterBase::newBookmark,
            [&counted](const QString &, const QString &, const QString &) { ++counted; });
        importer.parse();
    };
    const auto bareMenu = [&] {
        for (int i = 0; i < entries; ++i) {
            auto *action = new QAction(QStringLiteral("Page %1 && more").arg(i), menu.get());
            action->setToolTip(QStringLiteral("https://example.org/page/%1").arg(i));
            menu->addAction(action);
        }
        showOnce(menu.get());
    };
    const auto importedMenu = [&] {
        bookmarkMenu = std::make_unique<VelImportedBookmarkMenu>(
            user, nullptr, menu.get(), QStringLiteral("netscape"), netscape);
        showOnce(menu.get());
    };
    const auto checkImported = [&] {
        if (menu->actions().size() != entries)
            std::printf(
                "imported menu: %d entries, %d expected\n", int(menu->actions().size()), entries);
        done();
    };
    const auto plainMenu = [&] {
        bookmarkMenu
            = std::make_unique<VelBookmarkMenu>(user, nullptr, menu.get(), collection.get());
        showOnce(menu.get());
    };
    const auto browserMenu = [&] {
        bookmarkMenu
            = std::make_unique<TarnBookmarkMenu>(user, nullptr, menu.get(), collection.get());
        showOnce(menu.get());
    };
    const auto checkBrowser = [&] {
        if (collection->count() != entries + 1)
            std::printf("browser menu: %d actions registered, %d expected\n", collection->count(),
                entries + 1);
        done();
    };

    // Interleaved, so that a busy moment of the machine weighs on every figure alike.
    std::vector<double> countingRuns, bareRuns, importedRuns, plainRuns, browserRuns;
    for (int i = 0; i < runs; ++i) {
        countingRuns.push_back(timeMs([&] { counted = 0; }, countEvents, [] {}));
        bareRuns.push_back(timeMs(fresh, bareMenu, done));
        importedRuns.push_back(timeMs(fresh, importedMenu, checkImported));
        plainRuns.push_back(timeMs(fresh, plainMenu, done));
        browserRuns.push_back(timeMs(fresh, browserMenu, checkBrowser));
    }
    const double counting = median(countingRuns);
    const double bare = median(bareRuns);
    const double imported = median(importedRuns);
    const double plain = median(plainRuns);
    const double browser = median(browserRuns);

    figure("Netscape file into a counting sink", counting);
    figure("bare QMenu of 10,000 QActions, first showing", bare);
    figure("  sum of the two", counting + bare);
    ratio("imported menu over the file, first showing", imported, counting + bare, 1.5);

    figure("plain bookmark menu over 10,000 bookmarks, first showing", plain);
    ratio("browser menu over the same, with a dynamic menu, first showing", browser, plain, 1.2);
    return 0;
}
