// Figures for the bookmark menu on large folders: the first showing of a root
// menu over 10,000 bookmarks and over 10,000 sub-folders, each against a bare
// QMenu of 10,000 plain QActions shown in the same run; the second showing of
// an unchanged menu; and the showing after one bookmark was added to a folder
// of 10,000. Prints a table with met / MISSED against the targets.
#include <velbookmarkgroup.h>
#include <velbookmarkmanager.h>
#include <velbookmarkmenu.h>

#include <QAction>
#include <QApplication>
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

// Number of entries in each large collection; the last check also uses it as an index, since the
// entries already there take 0 to 9999 and an added one comes next.
constexpr int entries = 10000;
// An odd count, so the median is one measured sample and not a mean of two.
constexpr int runs = 5;

// The handler that was active before quietPlatform; still null for a message that arrives between
// installing the filter and storing this pointer.
QtMessageHandler nextHandler = nullptr;

// The offscreen platform warns about window operations it cannot do.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Type and prefix must both match, so other warnings still reach the previous handler.
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (nextHandler)
        nextHandler(type, context, message);
}

// Wraps body, which must already be valid XBEL markup, in a document of its own. The QFile closes
// when the function returns, so the content is on disk before a manager is given the path.
QString writeCollection(const QTemporaryDir &dir, const QString &name, const QString &body)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xbel>\n<xbel version=\"1.0\">");
        file.write(body.toUtf8());
        file.write("</xbel>\n");
    }
    return path;
}

// The title of entry 7 reads "Page 7 & more" once parsed. The bare menu's "Page 7 && more"
// displays the same, so both menus lay out equal text.
QString bookmarks(int count)
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<bookmark href=\"https://example.org/page/%1\"><title>Page %1 "
                               "&amp; more</title></bookmark>")
                    .arg(i);
    return body;
}

// The folders are empty, so the figure covers 10,000 folder entries and no bookmarks below them.
QString folders(int count)
{
    QString body;
    for (int i = 0; i < count; ++i)
        body += QStringLiteral("<folder><title>Folder %1</title></folder>").arg(i);
    return body;
}

// Shows menu as a user's click does, and closes it again.
void showOnce(QMenu *menu)
{
    // popup() returns at once, unlike exec(); the pending show and paint events are then handled
    // by processEvents(), which puts them inside the caller's timing.
    menu->popup(QPoint(0, 0));
    QCoreApplication::processEvents();
    menu->hide();
}

// Only work is timed. prepare and after run outside the clock, so building a fresh menu object and
// deleting thousands of actions do not count; either may be an empty function.
double medianMs(const std::function<void()> &prepare, const std::function<void()> &work,
    const std::function<void()> &after = {})
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        if (prepare)
            prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        // Read before after() runs; nanoseconds become milliseconds here, 2,500,000 giving 2.5.
        samples.push_back(timer.nsecsElapsed() / 1e6);
        if (after)
            after();
    }
    std::sort(samples.begin(), samples.end());
    // With five sorted samples this is samples[2], the third, so one unusually slow run does not
    // move the result.
    return samples[samples.size() / 2];
}

void row(const char *what, double ms, const char *target, bool met)
{
    std::printf("%-58s %10.3f ms  %-22s %s\n", what, ms, target, met ? "met" : "MISSED");
}

void figure(const char *what, double ms)
{
    std::printf("%-58s %10.3f ms\n", what, ms);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication constructor, which picks the platform plugin. A platform set
    // by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nextHandler = qInstallMessageHandler(quietPlatform);

    QTemporaryDir dir;
    VelBookmarkManager *flat = VelBookmarkManager::managerForFile(
        writeCollection(dir, QStringLiteral("flat.xml"), bookmarks(entries)), QString());
    VelBookmarkManager *wide = VelBookmarkManager::managerForFile(
        writeCollection(dir, QStringLiteral("wide.xml"), folders(entries)), QString());
    // Asking for both roots here keeps the work of a first root() call out of the timed runs.
    flat->root();
    wide->root();

    std::unique_ptr<QMenu> menu;
    std::unique_ptr<VelBookmarkMenu> bookmarkMenu;
    // The bookmark menu works on the QMenu it was given, so it goes first in both helpers.
    // Declaring it after menu gives the same order when main returns.
    const auto fresh = [&] {
        bookmarkMenu.reset();
        menu = std::make_unique<QMenu>();
    };
    const auto done = [&] {
        bookmarkMenu.reset();
        menu.reset();
    };

    std::printf("Bookmark menus, %d entries, median of %d runs\n", entries, runs);

    // A bare QMenu of plain actions, as the yardstick.
    const double bare = medianMs(
        fresh,
        [&] {
            // Creating the actions is part of the timed work, as filling is for the bookmark
            // menus. The menu is their parent, so done() frees them after the clock has stopped.
            for (int i = 0; i < entries; ++i) {
                auto *action = new QAction(QStringLiteral("Page %1 && more").arg(i), menu.get());
                action->setToolTip(QStringLiteral("https://example.org/page/%1").arg(i));
                menu->addAction(action);
            }
            showOnce(menu.get());
        },
        done);
    figure("bare QMenu of 10,000 QActions, first showing", bare);
    fresh();
    for (int i = 0; i < entries; ++i)
        menu->addAction(QStringLiteral("Page %1").arg(i));
    // One untimed showing comes first, so that the samples below all measure a repeated showing of
    // the same menu.
    showOnce(menu.get());
    figure("bare QMenu of 10,000 QActions, second showing",
        medianMs({}, [&] { showOnce(menu.get()); }));
    done();

    // Construction and first showing are timed together. With a bare menu at 40 ms, a median of 70
    // ms prints x1.75 and meets the target of x2.
    const double flatMs = medianMs(
        fresh,
        [&] {
            bookmarkMenu = std::make_unique<VelBookmarkMenu>(flat, nullptr, menu.get());
            showOnce(menu.get());
        },
        done);
    std::printf("%-58s %10.3f ms  x%-5.2f (target x2)     %s\n",
        "root menu over 10,000 bookmarks, first showing", flatMs, flatMs / bare,
        flatMs <= 2 * bare ? "met" : "MISSED");

    const double wideMs = medianMs(
        fresh,
        [&] {
            bookmarkMenu = std::make_unique<VelBookmarkMenu>(wide, nullptr, menu.get());
            showOnce(menu.get());
        },
        done);
    std::printf("%-58s %10.3f ms  x%-5.2f (target x3)     %s\n",
        "root menu over 10,000 sub-folders, first showing", wideMs, wideMs / bare,
        wideMs <= 3 * bare ? "met" : "MISSED");

    // The second showing of a menu nothing changed in.
    fresh();
    bookmarkMenu = std::make_unique<VelBookmarkMenu>(flat, nullptr, menu.get());
    showOnce(menu.get());
    // The action pointers serve as identity: the later comparison holds if the menu still has the
    // same objects in the same order.
    QList<QAction *> before = menu->actions();
    const double again = medianMs({}, [&] { bookmarkMenu->ensureUpToDate(); });
    const double againShown = medianMs({}, [&] { showOnce(menu.get()); });
    const bool untouched = menu->actions() == before;
    // Needs both a median under 1 ms and an unchanged action list; the figure below includes Qt's
    // own popup cost and has no target.
    row("unchanged menu of 10,000, second showing (menu's part)", again, "< 1 ms, none rebuilt",
        again < 1.0 && untouched);
    figure("  the same, with Qt's popup and close", againShown);
    done();

    // One bookmark added to a folder of 10,000 among other folders.
    VelBookmarkManager *nested = VelBookmarkManager::managerForFile(
        writeCollection(dir, QStringLiteral("nested.xml"),
            QStringLiteral("<folder><title>Big</title>") + bookmarks(entries)
                + QStringLiteral("</folder><folder><title>Other</title>") + bookmarks(10)
                + QStringLiteral("</folder>") + bookmarks(100)),
        QString());
    fresh();
    bookmarkMenu = std::make_unique<VelBookmarkMenu>(nested, nullptr, menu.get());
    showOnce(menu.get());
    // Index 0 is expected to hold something other than a folder, with Big and Other following at 1
    // and 2 in the order they were written.
    QMenu *big = menu->actions().at(1)->menu();
    QMenu *other = menu->actions().at(2)->menu();
    QElapsedTimer firstBig;
    firstBig.start();
    showOnce(big);
    const double firstBigMs = firstBig.nsecsElapsed() / 1e6;
    showOnce(other);
    // Taken after each of the three menus was shown once, so that filling on a first showing is
    // not mistaken for a rebuild.
    const QList<QAction *> rootBefore = menu->actions();
    const QList<QAction *> otherBefore = other->actions();
    const QList<QAction *> bigBefore = big->actions();

    // "/0" addresses the first child of the root, which is Big.
    VelBookmarkGroup folder = nested->findByAddress(QStringLiteral("/0")).toGroup();
    folder.addBookmark(
        QStringLiteral("Added"), QUrl(QStringLiteral("https://example.org/added")), QString());
    // Names the changed folder, which is what lets the checks below expect a rebuild of that one
    // menu only.
    nested->emitChanged(folder);

    // Each menu is timed once, with no median: a second showing would no longer be the first one
    // after the change.
    QElapsedTimer timer;
    timer.start();
    showOnce(menu.get());
    const double rootAfter = timer.nsecsElapsed() / 1e6;
    timer.restart();
    showOnce(other);
    const double otherAfter = timer.nsecsElapsed() / 1e6;
    timer.restart();
    showOnce(big);
    const double bigAfter = timer.nsecsElapsed() / 1e6;
    const bool rootKept = menu->actions() == rootBefore;
    const bool otherKept = other->actions() == otherBefore;
    // The size test comes before at(entries). If Big held 10,000 actions it must now hold 10,001,
    // with the new one at index 10000.
    const bool bigRebuilt = big->actions() != bigBefore
        && big->actions().size() == bigBefore.size() + 1
        && big->actions().at(entries)->text() == QLatin1String("Added");
    figure("folder of 10,000, first showing", firstBigMs);
    // In these three rows, met depends on whether the actions were kept or rebuilt; the time is
    // printed for information.
    row("after one added to it: root menu shown again", rootAfter, "not rebuilt", rootKept);
    row("  a sibling folder's menu shown again", otherAfter, "not rebuilt", otherKept);
    row("  the changed folder's menu shown again", bigAfter, "rebuilt, shows it", bigRebuilt);
    done();
    return 0;
}
