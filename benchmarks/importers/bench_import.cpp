// Figures for the line-based importers on large files, each against the floor
// of the same file measured in the same run: the file read in 1 MB blocks and
// split into lines with memchr, which no line reader can beat.
//
// Netscape: 100,000 bookmarks in 1,000 folders, a tenth of them carrying 20 KB
// of inline icon data, read (a) into a sink that only counts the events and
// (b) into a collection through the DOM builder; the old QFile::readLine loop
// is a second reference row, and the nodes that (b) makes, made with bare
// QDom calls and nothing read, show the DOM's own part of (b); a row without
// the nodes of the times shows what those cost. Opera: a
// hotlist of 100,000 bookmarks in 1,000 folders into a counting sink. Prints
// the figures and, for each target, met or MISSED.
#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velnsbookmarkimporterimpl.h>
#include <veloperabookmarkimporterimpl.h>

#include "benchmemory.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <malloc.h>

namespace {

constexpr int topFolders = 100;
constexpr int subFoldersEach = 9; // 100 + 900 = 1,000 folders
constexpr int bookmarksPerFolder = 100; // 100,000 bookmarks
constexpr int iconEvery = 10;
constexpr int iconBytes = 20 * 1024;
constexpr int rounds = 3; // for the import into a collection
constexpr int fastRounds = 9; // for the steps that take a fraction of a second
constexpr qint64 blockSize = 1 << 20;

struct Counts
{
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
    int ends = 0;
};

// A file as browsers export it: a head, then one line per entry.
bool writeNetscapeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray icon = "data:image/png;base64,";
    static const char alphabet[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    quint32 seed = 12345;
    while (icon.size() < iconBytes) {
        seed = seed * 1103515245u + 12345u;
        icon.append(alphabet[(seed >> 16) % 64]);
    }

    file.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
               "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
               "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n");
    int bookmark = 0;
    auto writeBookmarks = [&](const QByteArray &indent) {
        for (int i = 0; i < bookmarksPerFolder; ++i, ++bookmark) {
            QByteArray line = indent + "<DT><A HREF=\"https://www.example.com/pages/"
                + QByteArray::number(bookmark) + "?ref=bench&amp;id=" + QByteArray::number(i)
                + "\" ADD_DATE=\"1600000000\" LAST_MODIFIED=\"1600000001\"";
            if (bookmark % iconEvery == 0)
                line += " ICON=\"" + icon + '"';
            line += ">Page " + QByteArray::number(bookmark) + " &amp; its &quot;title&quot;</A>\n";
            file.write(line);
        }
    };
    for (int top = 0; top < topFolders; ++top) {
        file.write("    <DT><H3 ADD_DATE=\"1600000000\">Folder " + QByteArray::number(top)
            + "</H3>\n    <DL><p>\n");
        writeBookmarks("        ");
        for (int sub = 0; sub < subFoldersEach; ++sub) {
            file.write("        <DT><H3 FOLDED ADD_DATE=\"1600000000\">Sub-folder "
                + QByteArray::number(sub) + "</H3>\n        <DL><p>\n");
            writeBookmarks("            ");
            file.write("        </DL><p>\n");
        }
        file.write("    </DL><p>\n");
    }
    file.write("</DL><p>\n");
    return file.error() == QFileDevice::NoError;
}

// A hotlist as Opera 9 to 12 write them, with the keys they write.
bool writeOperaFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("Opera Hotlist version 2.0\nOptions: encoding = utf8, version=3\n\n");
    int id = 1;
    int bookmark = 0;
    auto writeFolder = [&](const QByteArray &name) {
        file.write("#FOLDER\n\tID=" + QByteArray::number(id++) + "\n\tNAME=" + name
            + "\n\tCREATED=1600000000\n\tEXPANDED=YES\n\tUNIQUEID="
              "0123456789ABCDEF0123456789ABCDEF\n\n");
    };
    auto writeBookmarks = [&] {
        for (int i = 0; i < bookmarksPerFolder; ++i, ++bookmark) {
            file.write("#URL\n\tID=" + QByteArray::number(id++) + "\n\tNAME=Page "
                + QByteArray::number(bookmark)
                + " \xc3\xa9t\xc3\xa9\n\tURL=https://www.example.com/pages/"
                + QByteArray::number(bookmark) + "?ref=bench&id=" + QByteArray::number(i)
                + "\n\tCREATED=1600000000\n\tVISITED=1600000001\n"
                  "\tDESCRIPTION=A page that the benchmark made up, with a description of some "
                  "length\n"
                  "\tUNIQUEID=0123456789ABCDEF0123456789ABCDEF\n\n");
        }
    };
    for (int top = 0; top < topFolders; ++top) {
        writeFolder("Folder " + QByteArray::number(top));
        writeBookmarks();
        for (int sub = 0; sub < subFoldersEach; ++sub) {
            writeFolder("Sub-folder " + QByteArray::number(sub));
            writeBookmarks();
            file.write("-\n\n");
        }
        file.write("-\n\n");
    }
    return file.error() == QFileDevice::NoError;
}

// The fastest time of a few rounds, in seconds.
double best(const std::function<void()> &run, int count = fastRounds)
{
    double fastest = 1e30;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

// The floor: 1 MB blocks into one reused buffer, lines counted with memchr.
qint64 blockFloor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray buffer(int(blockSize), Qt::Uninitialized);
    qint64 lines = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data(), blockSize);
        if (n <= 0)
            break;
        const char *p = buffer.constData();
        const char *const end = p + n;
        while ((p = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p))))) {
            ++lines;
            ++p;
        }
    }
    return lines;
}

// The old reference: every line read whole with QFile::readLine into one
// reused buffer.
qint64 readLineLoop(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    QByteArray buffer(16384, Qt::Uninitialized);
    qint64 lines = 0;
    int used = 0;
    for (;;) {
        const qint64 n = file.readLine(buffer.data() + used, buffer.size() - used);
        if (n <= 0)
            break;
        used += int(n);
        if (buffer.at(used - 1) != '\n' && used == buffer.size() - 1) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        ++lines;
        used = 0;
    }
    return lines;
}

// The fastest of a few runs of build on the root of a new collection. Only
// build is timed: not counting what it stored (into stored, when given, from
// the last run), nor freeing the document.
double bestIntoCollection(
    const std::function<void(QDomDocument &, QDomElement &)> &build, int *stored = nullptr)
{
    double fastest = 1e30;
    for (int round = 0; round < rounds; ++round) {
        QDomDocument document(QStringLiteral("xbel"));
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        document.appendChild(root);
        QElapsedTimer timer;
        timer.start();
        build(document, root);
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
        if (stored)
            *stored = document.elementsByTagName(QStringLiteral("bookmark")).size();
    }
    return fastest;
}

// The folders and bookmarks that the import of the file makes, made by bare
// QDom calls on names made once: what the DOM costs without any reading,
// parsing or lookup. With times, the same nodes and attributes as the import
// makes: the times of the file (ADD_DATE, LAST_MODIFIED) as the library's
// metadata; without, only the titles, URLs and folds.
double bareDomNodes(bool withTimes)
{
    const QString folderTag = QStringLiteral("folder");
    const QString bookmarkTag = QStringLiteral("bookmark");
    const QString titleTag = QStringLiteral("title");
    const QString href = QStringLiteral("href");
    const QString folded = QStringLiteral("folded");
    const QString infoTag = QStringLiteral("info");
    const QString metadataTag = QStringLiteral("metadata");
    const QString owner = QStringLiteral("owner");
    const QString libraryOwner = LibraryOwnerUri;
    const QString addedTag = QStringLiteral("time_added");
    const QString modifiedTag = QStringLiteral("time_modified");
    // The texts are made first: the import has them from its reader too, each
    // its own string.
    QVector<QString> hrefs;
    QVector<QString> titles;
    QVector<QString> added;
    QVector<QString> modified;
    for (int bookmark = 0; bookmark < topFolders * (1 + subFoldersEach) * bookmarksPerFolder;
         ++bookmark) {
        hrefs.append(QStringLiteral("https://www.example.com/pages/%1?ref=bench&id=%2")
                         .arg(bookmark)
                         .arg(bookmark % bookmarksPerFolder));
        titles.append(QStringLiteral("Page %1 & its \"title\"").arg(bookmark));
        if (withTimes) {
            added.append(QString::number(1600000000));
            modified.append(QString::number(1600000001));
        }
    }
    return bestIntoCollection([&](QDomDocument &document, QDomElement &root) {
        int bookmark = 0;
        auto addTimes
            = [&](QDomElement &entry, const QString &addedText, const QString *modifiedText) {
                  QDomElement info = document.createElement(infoTag);
                  entry.appendChild(info);
                  QDomElement block = document.createElement(metadataTag);
                  info.appendChild(block);
                  block.setAttribute(owner, libraryOwner);
                  QDomElement time = document.createElement(addedTag);
                  block.appendChild(time);
                  time.appendChild(document.createTextNode(addedText));
                  if (modifiedText) {
                      QDomElement changed = document.createElement(modifiedTag);
                      block.appendChild(changed);
                      changed.appendChild(document.createTextNode(*modifiedText));
                  }
              };
        auto addFolder = [&](QDomElement &parent, const QString &text, bool open) {
            QDomElement folder = document.createElement(folderTag);
            QDomElement title = document.createElement(titleTag);
            title.appendChild(document.createTextNode(text));
            folder.appendChild(title);
            parent.appendChild(folder);
            folder.setAttribute(folded, open ? QStringLiteral("no") : QStringLiteral("yes"));
            if (withTimes)
                addTimes(folder, QString::number(1600000000), nullptr);
            for (int i = 0; i < bookmarksPerFolder; ++i, ++bookmark) {
                QDomElement entry = document.createElement(bookmarkTag);
                entry.setAttribute(href, hrefs.at(bookmark));
                QDomElement entryTitle = document.createElement(titleTag);
                entryTitle.appendChild(document.createTextNode(titles.at(bookmark)));
                entry.appendChild(entryTitle);
                if (withTimes)
                    addTimes(entry, added.at(bookmark), &modified.at(bookmark));
                folder.appendChild(entry);
            }
            return folder;
        };
        for (int top = 0; top < topFolders; ++top) {
            QDomElement folder = addFolder(root, QStringLiteral("Folder %1").arg(top), true);
            for (int sub = 0; sub < subFoldersEach; ++sub)
                addFolder(folder, QStringLiteral("Sub-folder %1").arg(sub), false);
        }
    });
}

Counts countImport(VelBookmarkImporterBase &importer, const QString &path)
{
    Counts counted;
    importer.setFileName(path);
    QObject::connect(&importer, &VelBookmarkImporterBase::newBookmark,
        [&](const QString &, const QString &, const QString &) { ++counted.bookmarks; });
    QObject::connect(&importer, &VelBookmarkImporterBase::newFolder,
        [&](const QString &, bool, const QString &) { ++counted.folders; });
    QObject::connect(
        &importer, &VelBookmarkImporterBase::newSeparator, [&] { ++counted.separators; });
    QObject::connect(&importer, &VelBookmarkImporterBase::endFolder, [&] { ++counted.ends; });
    importer.parse();
    return counted;
}

// Resets the kernel's peak to the current resident size (Linux 4.0 and later).
void resetPeak()
{
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

void printRow(const char *step, double seconds, double mb, double floor)
{
    std::printf("%-46s %8.3f %9.1f %10.2fx\n", step, seconds, mb / seconds, seconds / floor);
}

bool target(const char *what, double value, double limit, const char *unit)
{
    const bool met = value <= limit;
    std::printf("target: %-58s %7.2f%s (limit %.2f%s): %s\n", what, value, unit, limit, unit,
        met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 startKiB = statusKiB("VmRSS");
    QTemporaryDir dir;
    const QString netscape = dir.filePath(QStringLiteral("bookmarks.html"));
    const QString opera = dir.filePath(QStringLiteral("opera.adr"));
    if (!dir.isValid() || !writeNetscapeFile(netscape) || !writeOperaFile(opera)) {
        std::fprintf(
            stderr, "bench_import: cannot write the files in %s\n", qPrintable(dir.path()));
        return 1;
    }

    // The memory first, before any other step has grown the heap.
    resetPeak();
    Counts counted;
    {
        VelNSBookmarkImporterImpl importer;
        counted = countImport(importer, netscape);
    }
    const double peakMiB = std::max<qint64>(0, statusKiB("VmHWM") - startKiB) / 1024.0;

    const double mb = QFileInfo(netscape).size() / 1e6;
    std::printf("Netscape import: %d bookmarks in %d folders, every %dth with %d KB of icon data; "
                "file %.1f MB; best of %d rounds (%d into a collection)\n",
        topFolders * (1 + subFoldersEach) * bookmarksPerFolder, topFolders * (1 + subFoldersEach),
        iconEvery, iconBytes / 1024, mb, fastRounds, rounds);

    qint64 lines = 0;
    qint64 readLines = 0;
    const double floor = best([&] { lines = blockFloor(netscape); });
    const double readLine = best([&] { readLines = readLineLoop(netscape); });
    const double counting = best([&] {
        VelNSBookmarkImporterImpl importer;
        counted = countImport(importer, netscape);
    });
    int stored = 0;
    const double building = bestIntoCollection(
        [&](QDomDocument &, QDomElement &root) {
            VelNSBookmarkImporterImpl importer;
            importer.setFileName(netscape);
            VelBookmarkDomBuilder builder(VelBookmarkGroup(root), nullptr);
            builder.connectImporter(&importer);
            importer.parse();
        },
        &stored);
    // After (b), so that the memory it leaves behind cannot help (b).
    const double bareDom = bareDomNodes(false);
    const double bareDomTimes = bareDomNodes(true);

    std::printf("%-46s %8s %9s %11s\n", "step", "seconds", "MB/s", "vs floor");
    printRow("floor: 1 MB blocks, lines counted with memchr", floor, mb, floor);
    printRow("reference: QFile::readLine loop", readLine, mb, floor);
    printRow("(a) import, sink that counts events", counting, mb, floor);
    printRow("(b) import into a collection (DOM builder)", building, mb, floor);
    printRow("reference: bare QDom nodes, without the times", bareDom, mb, floor);
    printRow("reference: (b)'s nodes made by bare QDom calls", bareDomTimes, mb, floor);
    std::printf("lower bound of (b): (a) plus (b)'s bare nodes, %.2fx (a) (without the times "
                "%.2fx); (b) is %.2fx (a)\n",
        (counting + bareDomTimes) / counting, (counting + bareDom) / counting, building / counting);
    std::printf("lines %lld (readLine loop %lld); events: %d bookmarks, %d folders, %d endFolder; "
                "%d bookmarks stored\n",
        static_cast<long long>(lines), static_cast<long long>(readLines), counted.bookmarks,
        counted.folders, counted.ends, stored);

    const double operaMb = QFileInfo(opera).size() / 1e6;
    std::printf("\nOpera import: %d bookmarks in %d folders; file %.1f MB; best of %d rounds\n",
        topFolders * (1 + subFoldersEach) * bookmarksPerFolder, topFolders * (1 + subFoldersEach),
        operaMb, fastRounds);
    qint64 operaLines = 0;
    Counts operaCounted;
    const double operaFloor = best([&] { operaLines = blockFloor(opera); });
    const double operaCounting = best([&] {
        VelOperaBookmarkImporterImpl importer;
        operaCounted = countImport(importer, opera);
    });
    std::printf("%-46s %8s %9s %11s\n", "step", "seconds", "MB/s", "vs floor");
    printRow("floor: 1 MB blocks, lines counted with memchr", operaFloor, operaMb, operaFloor);
    printRow("import, sink that counts events", operaCounting, operaMb, operaFloor);
    std::printf("lines %lld; events: %d bookmarks, %d folders, %d endFolder\n\n",
        static_cast<long long>(operaLines), operaCounted.bookmarks, operaCounted.folders,
        operaCounted.ends);

    target("Netscape (a) counting import vs the floor", counting / floor, 4.0, "x");
    target("Netscape (b) DOM builder import vs (a)", building / counting, 2.5, "x");
    target("Opera counting import vs its floor", operaCounting / operaFloor, 4.0, "x");
    target("peak memory of the Netscape counting import above start", peakMiB, 64.0, " MB");
    return 0;
}
