// Figures for the bookmark editor on large collections: opening a 100,000
// bookmark collection and showing its tree against the manager's own load,
// each keystroke of a search over it, and sorting a folder of 10,000
// entries. Offscreen; prints a table and met / MISSED for each target.
#include "editormodel.h"
#include "editorwindow.h"

#include <velbookmarks.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Folders of 100 bookmarks each; titles and URLs as varied as real ones.
QByteArray collection(int folders, int perFolder, unsigned seed)
{
    static const char *const words[] = { "news", "docs", "recipe", "travel", "music", "video",
        "forum", "shop", "bank", "weather", "maps", "mail", "code", "wiki", "blog", "photo" };
    // The mt19937 sequence is fixed by the C++ standard, so one seed gives the same collection in
    // every run. The modulus 16 below is the number of words in the table; the two must change
    // together.
    std::mt19937 random(seed);
    QByteArray xml = "<!DOCTYPE xbel>\n<xbel>\n";
    for (int f = 0; f < folders; ++f) {
        xml += " <folder>\n  <title>Folder " + QByteArray::number(f) + "</title>\n";
        for (int b = 0; b < perFolder; ++b) {
            const QByteArray word = words[random() % 16];
            const QByteArray n = QByteArray::number(uint(random() % 1000000));
            xml += "  <bookmark href=\"https://" + word + n + ".example/page/"
                + QByteArray::number(b) + "\">\n   <title>" + word + " page " + n + "</title>\n"
                + "   <info><metadata owner=\"http://velbookmarks.org/xbel/metadata\">"
                + "<time_added>" + QByteArray::number(uint(1600000000 + random() % 100000000))
                + "</time_added></metadata></info>\n  </bookmark>\n";
        }
        xml += " </folder>\n";
    }
    xml += "</xbel>\n";
    return xml;
}

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    // The file is closed, and so flushed, when this function returns, before a caller hands the
    // path to a manager.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// Takes a copy, so the caller's samples keep their order. Five samples give index 2, the third
// smallest; an even count gives the upper of the middle two. An empty vector makes at() throw.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Returns only once the tree is painted: processEvents delivers the pending show and layout
// events, and repaint draws at once where update would only queue it. A clock stopped after this
// call therefore includes the painting.
void show(EditorWindow &window)
{
    window.show();
    QApplication::processEvents();
    window.view()->viewport()->repaint();
}

// The limit itself does not pass: a figure equal to it prints MISSED.
void verdict(const char *what, double figure, double limit, const char *unit)
{
    std::printf("  %-52s %9.1f %s  (target < %.1f %s)  %s\n", what, figure, unit, limit, unit,
        figure < limit ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QByteArray large = collection(1000, 100, 1);
    // The counts printed are literals and have to follow the arguments of the collection call
    // above: 1000 folders of 100 make 100,000.
    std::printf("Bookmark editor, %d bookmarks in %d folders (%.1f MiB)\n", 100000, 1000,
        large.size() / 1048576.0);

    {
        // Fonts, style and icons are set up once per process, in neither figure.
        const QString small = write(dir, QStringLiteral("warm.xml"), collection(2, 10, 9));
        // The window is gone at the end of this block, before the first clock starts.
        EditorWindow warm(VelBookmarkManager::managerForFile(small, QString()), EditorOptions());
        show(warm);
    }

    const int runs = 5;
    std::vector<double> loads;
    std::vector<double> opens;
    for (int run = 0; run < runs; ++run) {
        // Each run gets two files of its own with the same bytes, so neither figure can profit
        // from a path that was loaded earlier. Both are written before the clock starts.
        const QString a = write(dir, QStringLiteral("load%1.xml").arg(run), large);
        const QString b = write(dir, QStringLiteral("open%1.xml").arg(run), large);
        QElapsedTimer clock;
        clock.start();
        VelBookmarkManager *manager = VelBookmarkManager::managerForFile(a, QString());
        // Asking for the first entry is part of the timed load, so work that a manager might put
        // off until its first use is counted too.
        manager->root().first();
        loads.push_back(clock.nsecsElapsed() / 1e6);

        clock.restart();
        // This figure holds a manager's load as well as the window and its painting, which is why
        // it is judged as a multiple of the load alone. The window is destroyed after the figure
        // is taken, so closing it is not timed.
        EditorWindow window(VelBookmarkManager::managerForFile(b, QString()), EditorOptions());
        show(window);
        opens.push_back(clock.nsecsElapsed() / 1e6);
    }
    const double load = median(loads);
    const double open = median(opens);
    std::printf("  manager load (median of %d)                          %9.1f ms\n", runs, load);
    std::printf("  editor open and tree shown (median of %d)            %9.1f ms  (%.2fx)\n", runs,
        open, open / load);
    verdict("editor open / manager load", open / load, 1.5, "x ");

    // Search: each keystroke of two words typed, the matches' folders opened.
    const QString searchPath = write(dir, QStringLiteral("search.xml"), large);
    EditorWindow window(VelBookmarkManager::managerForFile(searchPath, QString()), EditorOptions());
    show(window);
    // Each keystroke's figure is the median of three typings of the words.
    // The last matches every URL: the worst a keystroke can meet.
    const QStringList words { QStringLiteral("recipe page 12"), QStringLiteral("weather3"),
        QStringLiteral("https") };
    // Both maps are keyed by the typed prefix. The three words start with different letters, so no
    // prefix is shared and each key collects exactly three samples; a new word with a common
    // beginning would mix its samples with another's.
    QMap<QString, std::vector<double>> times;
    QMap<QString, int> found;
    for (int round = 0; round < 3; ++round) {
        for (const QString &word : words) {
            // Outside the clock, so that the first letter of a word is not charged for undoing the
            // search before it.
            window.searchField()->clear();
            for (int i = 1; i <= word.size(); ++i) {
                QElapsedTimer clock;
                clock.start();
                // Sets the whole prefix at once: for "recipe page 12" and i = 3 the field goes
                // from "re" to "rec". The repaint is timed with it, so a figure runs until the
                // result is on the screen.
                window.searchField()->setText(word.left(i));
                window.view()->viewport()->repaint();
                times[word.left(i)].push_back(clock.nsecsElapsed() / 1e6);
                found[word.left(i)] = window.model()->matchCount();
            }
        }
    }
    double slowest = 0;
    for (const QString &word : words) {
        for (int i = 1; i <= word.size(); ++i) {
            const double ms = median(times.value(word.left(i)));
            // The verdict takes the worst of the medians, so one disturbed typing cannot decide
            // it; the worst single sample is only printed, in brackets.
            slowest = std::max(slowest, ms);
            std::printf("    \"%s\": %d matches, %.1f ms (slowest of 3: %.1f)\n",
                qPrintable(word.left(i)), found.value(word.left(i)), ms,
                *std::max_element(times[word.left(i)].begin(), times[word.left(i)].end()));
        }
    }
    verdict("slowest search keystroke", slowest, 100, "ms");
    window.searchField()->clear();

    // Sort: one folder of 10,000 bookmarks, open in the tree, by name.
    const QString sortPath = write(dir, QStringLiteral("sort.xml"), collection(1, 10000, 3));
    EditorWindow sortWindow(
        VelBookmarkManager::managerForFile(sortPath, QString()), EditorOptions());
    show(sortWindow);
    // Row 0 at the top level is the only folder of this collection. It is opened so that its
    // entries are in view when they are reordered, and made current before the actions are
    // triggered. The events are processed here, so that the first sort does not pay for the
    // expanding.
    sortWindow.view()->expand(sortWindow.model()->index(0, 0));
    sortWindow.view()->setCurrentIndex(sortWindow.model()->index(0, 0));
    QApplication::processEvents();
    std::vector<double> sorts;
    const char *keys[] = { "sortByAdded", "sortByName", "sortByUrl" };
    for (const char *key : keys) {
        QElapsedTimer clock;
        clock.start();
        // Each key is timed once and starts from the order that the previous sort left behind.
        sortWindow.action(QLatin1String(key))->trigger();
        sortWindow.view()->viewport()->repaint();
        sorts.push_back(clock.nsecsElapsed() / 1e6);
        std::printf("    %s: %.1f ms (saved and shown)\n", key, sorts.back());
    }
    // Judged by the slowest of the three keys, with no median to smooth it.
    verdict("sort of a 10,000-entry folder (slowest key)",
        *std::max_element(sorts.begin(), sorts.end()), 200, "ms");
    // A missed target shows only in the printed table; the exit status stays 0.
    return 0;
}
