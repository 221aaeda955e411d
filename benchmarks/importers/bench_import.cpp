// Figures for the Netscape importer on a large file: 100,000 bookmarks in
// 1,000 folders, a tenth of them carrying 20 KB of inline icon data, read
// (a) into a sink that only counts the events and (b) into a collection
// through the DOM builder, each against a bare line-by-line read of the same
// file in the same run. Prints the figures; sets no pass or fail.
#include "benchimport.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velnsbookmarkimporterimpl.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int topFolders = 100;
constexpr int subFoldersEach = 9; // 100 + 900 = 1,000 folders
constexpr int bookmarksPerFolder = 100; // 100,000 bookmarks
constexpr int iconEvery = 10;
constexpr int iconBytes = 20 * 1024;
constexpr int rounds = 3;

using BenchImport::Counts;

// A file as browsers export it: a head, then one line per entry.
bool writeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray icon = "data:image/png;base64,";
    static const char alphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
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

double best(const std::function<void()> &run)
{
    return BenchImport::best(rounds, run);
}

// Every line read whole into one reused buffer, and nothing else done.
qint64 bareRead(const QString &path)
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bookmarks.html"));
    if (!dir.isValid() || !writeFile(path)) {
        std::fprintf(stderr, "bench_import: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double mb = QFileInfo(path).size() / 1e6;
    std::printf("Netscape import: %d bookmarks in %d folders, every %dth with %d KB of icon data; "
                "file %.1f MB; best of %d rounds\n",
                topFolders * (1 + subFoldersEach) * bookmarksPerFolder,
                topFolders * (1 + subFoldersEach), iconEvery, iconBytes / 1024, mb, rounds);

    qint64 lines = 0;
    const double bare = best([&] { lines = bareRead(path); });

    Counts counted;
    const double counting = best([&] {
        VelNSBookmarkImporterImpl importer;
        counted = BenchImport::countImport(importer, path);
    });

    int stored = 0;
    const double building = best([&] {
        QDomDocument document(QStringLiteral("xbel"));
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        document.appendChild(root);
        {
            VelNSBookmarkImporterImpl importer;
            importer.setFileName(path);
            VelBookmarkDomBuilder builder(VelBookmarkGroup(root), nullptr);
            builder.connectImporter(&importer);
            importer.parse();
        }
        stored = document.elementsByTagName(QStringLiteral("bookmark")).size();
    });

    std::printf("%-44s %8s %9s %12s\n", "step", "seconds", "MB/s", "vs bare read");
    auto row = [&](const char *step, double seconds) {
        std::printf("%-44s %8.3f %9.1f %11.2fx\n", step, seconds, mb / seconds, bare / seconds);
    };
    row("bare line-by-line read", bare);
    row("(a) import, sink that counts events", counting);
    row("(b) import into a collection (DOM builder)", building);
    std::printf("lines %lld; events: %d bookmarks, %d folders, %d endFolder; %d bookmarks stored\n",
                static_cast<long long>(lines), counted.bookmarks, counted.folders, counted.ends,
                stored);
    std::printf("target: (a) at least 0.50x the bare read: %s\n",
                bare / counting >= 0.5 ? "met" : "MISSED");
    return 0;
}
