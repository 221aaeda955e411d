#ifndef BENCHIMPORT_H
#define BENCHIMPORT_H

// Shared by the importer benchmarks: the fastest of a few rounds, and a sink
// that only counts events.
#include <velbookmarkimporterbase.h>

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

namespace BenchImport {

struct Counts
{
    int bookmarks = 0;
    int folders = 0;
    int ends = 0;
};

// The fastest time of rounds runs, in seconds.
inline double best(int rounds, const std::function<void()> &run)
{
    double fastest = 1e30;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        fastest = std::min(fastest, timer.nsecsElapsed() / 1e9);
    }
    return fastest;
}

// Runs importer on path into a sink that counts the events.
inline Counts countImport(VelBookmarkImporterBase &importer, const QString &path)
{
    Counts counts;
    importer.setFileName(path);
    QObject::connect(&importer, &VelBookmarkImporterBase::newBookmark,
        [&](const QString &, const QString &, const QString &) { ++counts.bookmarks; });
    QObject::connect(&importer, &VelBookmarkImporterBase::newFolder,
        [&](const QString &, bool, const QString &) { ++counts.folders; });
    QObject::connect(&importer, &VelBookmarkImporterBase::endFolder, [&] { ++counts.ends; });
    importer.parse();
    return counts;
}

} // namespace BenchImport

#endif
