// Figures for the manager on large collections: loading, saving, lookup by
// address and the URL index, each against the bare Qt DOM work it builds on,
// measured in the same run; loads each in a fresh process, as a session's
// first read is. Reading is also held against GLib's reader of the same
// entries. Prints a table and met / MISSED for each target.
#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velbookmarkmanager.h>
#include <velcpucount_p.h>
#include <velnsbookmarkimporterimpl.h>
#include <velxmlguard_p.h>
#include <velxmlparallel_p.h>
#include <velxmlwriter_p.h>

#include "benchmemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

#ifdef VEL_BENCH_GLIB
#include <glib.h>
#endif

namespace {

// How far the resident memory rose above its level at the start of a step.
class PeakMeter
{
public:
    PeakMeter()
    {
        malloc_trim(0);
        // "5" resets the peak to the current resident size (Linux 4.0 and later).
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        start = statusKiB("VmRSS");
    }
    double riseMiB() const
    {
        const qint64 peak = statusKiB("VmHWM");
        runPeakKiB = std::max(runPeakKiB, peak);
        return std::max<qint64>(0, peak - start) / 1024.0;
    }

    // The highest peak seen by any meter, since each one resets the kernel's.
    static qint64 runPeakKiB;

private:
    qint64 start = 0;
};

qint64 PeakMeter::runPeakKiB = 0;

struct Sample
{
    double ms = 0;
    double peakMiB = 0;
};

// One measured step: prepare runs untimed before each run of work.
struct Step
{
    std::function<void()> prepare;
    std::function<void()> work;
};

// The median times of several runs of each step and the largest rise of
// memory among them. The steps take turns, so that a machine busy with other
// work slows both alike.
std::vector<Sample> measure(int runs, const std::vector<Step> &steps)
{
    std::vector<std::vector<double>> times(steps.size());
    std::vector<Sample> samples(steps.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t s = 0; s < steps.size(); ++s) {
            if (steps[s].prepare)
                steps[s].prepare();
            PeakMeter meter;
            QElapsedTimer timer;
            timer.start();
            steps[s].work();
            times[s].push_back(timer.nsecsElapsed() / 1e6);
            samples[s].peakMiB = std::max(samples[s].peakMiB, meter.riseMiB());
        }
    }
    for (size_t s = 0; s < steps.size(); ++s) {
        std::sort(times[s].begin(), times[s].end());
        samples[s].ms = times[s][times[s].size() / 2];
    }
    return samples;
}

QString addressOf(int index)
{
    return QStringLiteral("https://site%1.example.com/articles/%2/index.html?ref=bookmarks&page=1")
        .arg(index % 997)
        .arg(index);
}

// A collection of count bookmarks in folders of 50, the folders nested in
// chains of five; every bookmark has a title, an icon and access metadata.
// Returns the address of the last entry in document order.
QString generate(const QString &path, int count, QString *lastUrl)
{
    VelBookmarkManager *manager = VelBookmarkManager::createTempManager();
    VelBookmarkGroup root = manager->root();
    VelBookmarkGroup folder;
    VelBookmark last;
    for (int i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            const int number = i / 50;
            VelBookmarkGroup parent = number % 5 == 0 ? root : folder;
            folder = parent.createNewFolder(QStringLiteral("Folder %1").arg(number));
        }
        last = folder.addBookmark(QStringLiteral("Bookmark %1: an article worth keeping").arg(i),
            QUrl(addressOf(i)), QStringLiteral("favicon-%1").arg(i % 50));
        last.updateAccessMetadata();
    }
    // The last folder of the last chain holds the last entry.
    const QString address = last.address();
    *lastUrl = last.url().toString(QUrl::FullyEncoded);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(root.internalElement().ownerDocument().toByteArray(1)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
    delete manager;
    return address;
}

// The bare walk findByAddress does: child entries by position.
QDomElement bareFind(const QDomDocument &document, const QString &address)
{
    QDomElement current = document.documentElement();
    for (const QString &part : address.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        int n = part.toInt();
        QDomElement child = current.firstChildElement();
        for (; !child.isNull(); child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag != QLatin1String("bookmark") && tag != QLatin1String("folder")
                && tag != QLatin1String("separator"))
                continue;
            if (n-- == 0)
                break;
        }
        current = child;
    }
    return current;
}

// The bare work of an index build: every bookmark's "href" into a map.
int bareIndex(const QDomDocument &document)
{
    QMap<QString, QList<QDomElement>> index;
    std::vector<QDomElement> stack { document.documentElement() };
    while (!stack.empty()) {
        const QDomElement element = stack.back();
        stack.pop_back();
        for (QDomElement child = element.lastChildElement(); !child.isNull();
             child = child.previousSiblingElement()) {
            if (child.tagName() == QLatin1String("folder"))
                stack.push_back(child);
            else if (child.tagName() == QLatin1String("bookmark"))
                index[child.attribute(QStringLiteral("href"))].append(child);
        }
    }
    return index.size();
}

void printRow(int count, const char *operation, const Sample &sample, const Sample *bare)
{
    if (bare) {
        std::printf("%9d  %-30s %10.3f ms %10.3f ms %7.3fx %9.1f MiB %9.1f MiB\n", count, operation,
            sample.ms, bare->ms, bare->ms > 0 ? sample.ms / bare->ms : 0.0, sample.peakMiB,
            bare->peakMiB);
    } else {
        std::printf("%9d  %-30s %10.3f ms %13s %8s %9.1f MiB %13s\n", count, operation, sample.ms,
            "-", "-", sample.peakMiB, "-");
    }
    std::fflush(stdout);
}

// Keeps this process to the first cpus CPUs it may use, as "taskset" would
// have started it; zero keeps them all.
void pinToCpus(int cpus)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (cpus <= 0 || sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cpus; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &pinned);
            ++taken;
        }
    }
    sched_setaffinity(0, sizeof(pinned), &pinned);
}

// One load in this process, which the benchmark started for it alone, as a
// user's session starts: "bare" (QDomDocument::setContent), "manager" (the
// first root()) or "glib" (GLib's reader), on cpus CPUs (zero: all). Prints
// the time, the rise of memory at its peak, and the rise that stays with
// what was loaded.
int loadOnce(const QString &kind, const QString &path, int threads, int cpus)
{
    pinToCpus(cpus);
    VelXmlParallel::setTuning(0, threads);
    PeakMeter meter;
    const qint64 startKiB = statusKiB("VmRSS");
    QElapsedTimer timer;
    timer.start();
    if (kind == QLatin1String("bare")) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        auto *document = new QDomDocument;
        document->setContent(file.readAll(), false);
    } else if (kind == QLatin1String("manager")) {
        VelBookmarkManager::managerForFile(path, QString())->root();
#ifdef VEL_BENCH_GLIB
    } else if (kind == QLatin1String("glib")) {
        GBookmarkFile *file = g_bookmark_file_new();
        GError *error = nullptr;
        if (!g_bookmark_file_load_from_file(file, QFile::encodeName(path).constData(), &error)) {
            std::fprintf(stderr, "GLib cannot read %s: %s\n", qPrintable(path), error->message);
            return 1;
        }
#endif
    } else {
        return 2;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    malloc_trim(0);
    const double peakMiB = meter.riseMiB();
    const double keptMiB = std::max<qint64>(0, statusKiB("VmRSS") - startKiB) / 1024.0;
    // What stays once the work the library left to its threads is done.
    VelCpuCount::pool()->waitForDone();
    malloc_trim(0);
    std::printf("%f %f %f %f\n", ms, peakMiB, keptMiB,
        std::max<qint64>(0, statusKiB("VmRSS") - startKiB) / 1024.0);
    std::fflush(stdout);
    // What was loaded is freed with the process, as at the end of a session.
    std::_Exit(0);
}

struct Load
{
    QString kind;
    QString path;
    int threads = 0;
    int cpus = 0;
};

struct LoadSample : Sample
{
    double keptMiB = 0; // the median rise that stays after the load
    double settledMiB = 0; // the same once the library's threads are done
};

// The median time of loads, each in a fresh process; the kinds take turns.
std::vector<LoadSample> freshLoads(int runs, const std::vector<Load> &loads)
{
    std::vector<std::vector<double>> times(loads.size());
    std::vector<std::vector<double>> kept(loads.size());
    std::vector<std::vector<double>> settled(loads.size());
    std::vector<LoadSample> samples(loads.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t l = 0; l < loads.size(); ++l) {
            QProcess process;
            process.start(QCoreApplication::applicationFilePath(),
                { QStringLiteral("--load"), loads[l].kind, loads[l].path,
                    QString::number(loads[l].threads), QString::number(loads[l].cpus) });
            process.waitForFinished(300000);
            const QList<QByteArray> figures = process.readAllStandardOutput().trimmed().split(' ');
            if (process.exitCode() != 0 || figures.size() != 4) {
                std::fprintf(stderr, "a load of %s failed\n", qPrintable(loads[l].path));
                continue;
            }
            times[l].push_back(figures[0].toDouble());
            samples[l].peakMiB = std::max(samples[l].peakMiB, figures[1].toDouble());
            kept[l].push_back(figures[2].toDouble());
            settled[l].push_back(figures[3].toDouble());
        }
    }
    for (size_t l = 0; l < loads.size(); ++l) {
        std::sort(times[l].begin(), times[l].end());
        std::sort(kept[l].begin(), kept[l].end());
        std::sort(settled[l].begin(), settled[l].end());
        samples[l].ms = times[l].empty() ? 0 : times[l][times[l].size() / 2];
        samples[l].keptMiB = kept[l].empty() ? 0 : kept[l][kept[l].size() / 2];
        samples[l].settledMiB = settled[l].empty() ? 0 : settled[l][settled[l].size() / 2];
    }
    return samples;
}

#ifdef VEL_BENCH_GLIB
// The same entries as generate() makes, written by GLib's own writer.
bool generateGlib(const QString &path, int count)
{
    GBookmarkFile *file = g_bookmark_file_new();
    for (int i = 0; i < count; ++i) {
        const QByteArray uri = QUrl(addressOf(i)).toString(QUrl::FullyEncoded).toUtf8();
        const QByteArray title
            = QStringLiteral("Bookmark %1: an article worth keeping").arg(i).toUtf8();
        g_bookmark_file_set_title(file, uri.constData(), title.constData());
        g_bookmark_file_set_mime_type(file, uri.constData(), "text/html");
        g_bookmark_file_add_application(file, uri.constData(), "bench", "bench %u");
    }
    GError *error = nullptr;
    const bool written = g_bookmark_file_to_file(file, QFile::encodeName(path).constData(), &error);
    if (error) {
        std::fprintf(stderr, "GLib cannot write %s: %s\n", qPrintable(path), error->message);
        g_error_free(error);
    }
    g_bookmark_file_free(file);
    return written;
}
#endif

// The same bookmarks as generate() makes, in folders of 50, imported from a
// browser's HTML file with their added and visited times, and saved: the
// collection an import leaves.
bool generateImported(const QString &htmlPath, const QString &path, int count)
{
    {
        QFile html(htmlPath);
        if (!html.open(QIODevice::WriteOnly))
            return false;
        html.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
                   "CONTENT=\"text/html; charset=UTF-8\">\n<TITLE>Bookmarks</TITLE>\n<DL><p>\n");
        for (int i = 0; i < count; ++i) {
            if (i % 50 == 0) {
                if (i > 0)
                    html.write("</DL><p>\n");
                html.write("<DT><H3 ADD_DATE=\"1600000000\">Folder " + QByteArray::number(i / 50)
                    + "</H3>\n<DL><p>\n");
            }
            html.write("<DT><A HREF=\"" + QUrl(addressOf(i)).toEncoded().replace("&", "&amp;")
                + "\" ADD_DATE=\"1600000000\" LAST_VISIT=\"1600000001\">Bookmark "
                + QByteArray::number(i) + ": an article worth keeping</A>\n");
        }
        html.write("</DL><p>\n</DL><p>\n");
    }
    QFile::remove(path);
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    {
        VelNSBookmarkImporterImpl importer;
        importer.setFileName(htmlPath);
        VelBookmarkDomBuilder builder(manager->root(), manager);
        builder.connectImporter(&importer);
        importer.parse();
    }
    const bool saved = manager->save(false);
    delete manager;
    return saved;
}

struct Verdict
{
    const char *what;
    double value;
    double limit;
    const char *unit;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 6 && arguments[1] == QLatin1String("--load"))
        return loadOnce(arguments[2], arguments[3], arguments[4].toInt(), arguments[5].toInt());
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::printf(
        "VelBookmarkManager on generated collections (Qt %s); times are medians\n", qVersion());
    std::printf("%9s  %-30s %13s %13s %8s %13s %13s\n", "bookmarks", "operation", "time", "bare Qt",
        "ratio", "peak rise", "bare peak");

    const int cores = VelCpuCount::available();
    // Reading on several cores: the more there are, the less a read may take.
    const double loadLimit = cores >= 4 ? 0.5 : cores >= 2 ? 0.75 : 1.05;
    std::printf(
        "%d CPUs to run on; a large read uses %d threads\n", cores, VelXmlParallel::threadCount());

    // Where reading on several threads begins to pay: the guarded parse of
    // collections of some hundred KiB to a few MiB, split against whole.
    for (const int count : { 250, 500, 1000, 2000, 4000 }) {
        const QString path = dir.filePath(QStringLiteral("threshold-%1.xml").arg(count));
        QString lastUrl;
        generate(path, count, &lastUrl);
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        auto parse = [&bytes](qint64 minimumSize) {
            return Step { nullptr, [&bytes, minimumSize] {
                             VelXmlParallel::setTuning(minimumSize, 0);
                             QDomDocument document;
                             VelXmlGuard::setContent(document, bytes);
                         } };
        };
        const std::vector<Sample> parses
            = measure(9, { parse(std::numeric_limits<qint64>::max()), parse(1) });
        const QByteArray label
            = "  read of " + QByteArray::number(bytes.size() / 1024) + " KiB, split";
        printRow(count, label.constData(), parses[1], &parses[0]);
    }
    VelXmlParallel::setTuning(0, 0);

    std::vector<Verdict> verdicts;
    for (const int count : { 1000, 10000, 100000 }) {
        const int runs = count >= 100000 ? 3 : 9;
        const QString path = dir.filePath(QStringLiteral("bookmarks-%1.xml").arg(count));
        QString lastUrl;
        const QString lastAddress = generate(path, count, &lastUrl);
        std::printf("%9d  (file of %lld KiB, last entry at %s)\n", count,
            static_cast<long long>(QFileInfo(path).size() / 1024), qPrintable(lastAddress));

        // Loading: the first root() of a new manager against a bare parse,
        // each in a process of its own. Freeing the document is no part of
        // either load.
        const std::vector<LoadSample> loads = freshLoads(count >= 100000 ? 5 : 9,
            { { QStringLiteral("bare"), path }, { QStringLiteral("manager"), path } });
        const Sample &bareLoad = loads[0];
        const Sample &load = loads[1];
        printRow(count, "load: first root()", load, &bareLoad);
        if (count == 100000) {
            // The same read on fewer CPUs, as "taskset -c" gives them; the
            // library sizes its threads itself. The bare parse runs on the
            // same CPUs.
            for (const int pinned : { 1, 2, 4 }) {
                if (pinned > cores)
                    break;
                const std::vector<LoadSample> pinnedLoads = freshLoads(5,
                    { { QStringLiteral("bare"), path, 0, pinned },
                        { QStringLiteral("manager"), path, 0, pinned } });
                const QByteArray label = "  load on " + QByteArray::number(pinned) + " CPU(s)";
                printRow(count, label.constData(), pinnedLoads[1], &pinnedLoads[0]);
                const double ratio = pinnedLoads[1].ms / pinnedLoads[0].ms;
                if (pinned == 1)
                    verdicts.push_back(
                        { "load on 1 CPU / bare parse at 100000", ratio, 1.05, "x" });
                if (pinned == 4)
                    verdicts.push_back(
                        { "load on 4 CPUs / bare parse at 100000", ratio, 0.5, "x" });
            }
        }
        QDomDocument bareDocument;
        {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            bareDocument.setContent(file.readAll(), false);
        }
        VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
        manager->root();

        // Saving: save() against toString(1) through a save file.
        const QString barePath = dir.filePath(QStringLiteral("bare-%1.xml").arg(count));
        const std::vector<Sample> saves = measure(runs,
            { { nullptr,
                  [&] {
                      QSaveFile file(barePath);
                      file.open(QIODevice::WriteOnly);
                      file.write(bareDocument.toString(1).toUtf8());
                      file.commit();
                  } },
                { nullptr, [&] { manager->save(true); } }, { nullptr, [&] {
                                                                // The same save with the writer on
                                                                // the calling thread alone.
                                                                VelXmlWriter::setTuning(0, 1);
                                                                manager->save(true);
                                                                VelXmlWriter::setTuning(0, 0);
                                                            } } });
        const Sample &bareSave = saves[0];
        const Sample &save = saves[1];
        printRow(count, "save", save, &bareSave);
        printRow(count, "  save, writer on one thread", saves[2], &bareSave);
        // The floor under any save: the bytes it wrote, written and synced.
        QFile savedFile(path);
        savedFile.open(QIODevice::ReadOnly);
        const QByteArray savedBytes = savedFile.readAll();
        savedFile.close();
        const QByteArray plainPath = QFile::encodeName(dir.filePath(QStringLiteral("plain.xml")));
        const Sample plainWrite = measure(runs,
            { { nullptr, [&] {
                   const int fd = ::open(plainPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                   for (qint64 done = 0; fd >= 0 && done < savedBytes.size();) {
                       const ssize_t n = ::write(
                           fd, savedBytes.constData() + done, size_t(savedBytes.size() - done));
                       if (n <= 0)
                           break;
                       done += n;
                   }
                   if (fd >= 0) {
                       ::fsync(fd);
                       ::close(fd);
                   }
               } } })[0];
        printRow(count, "  plain write+fsync, same bytes", plainWrite, &bareSave);

        // Lookup of the last entry.
        const std::vector<Sample> lookups = measure(runs,
            { { nullptr, [&] { bareFind(bareDocument, lastAddress); } },
                { nullptr, [&] { manager->findByAddress(lastAddress); } } });
        printRow(count, "findByAddress(last entry)", lookups[1], &lookups[0]);

        // The URL index: the first call builds it, later ones only look up.
        const std::vector<Sample> builds = measure(1,
            { { nullptr, [&] { bareIndex(bareDocument); } },
                { nullptr, [&] { manager->updateAccessMetadata(lastUrl); } } });
        printRow(count, "updateAccessMetadata, first", builds[1], &builds[0]);
        const Sample secondUpdate
            = measure(runs, { { nullptr, [&] { manager->updateAccessMetadata(lastUrl); } } })[0];
        printRow(count, "updateAccessMetadata, second", secondUpdate, nullptr);

        if (count == 100000) {
            verdicts.push_back(
                { "load / bare parse at 100000", load.ms / bareLoad.ms, loadLimit, "x" });
            verdicts.push_back({ "save / bare save at 100000", save.ms / bareSave.ms, 0.4, "x" });
            verdicts.push_back(
                { "second updateAccessMetadata at 100000", secondUpdate.ms, 1.0, " ms" });
        }
        delete manager;
    }

    double glibKeptMiB = 0;
#ifdef VEL_BENCH_GLIB
    {
        // The same 100000 entries written by GLib, read by GLib and by the
        // manager.
        const int count = 100000;
        const QString path = dir.filePath(QStringLiteral("glib-%1.xbel").arg(count));
        if (generateGlib(path, count)) {
            std::printf("%9d  (GLib's file of %lld KiB)\n", count,
                static_cast<long long>(QFileInfo(path).size() / 1024));
            const int pinned = std::min(cores, 4);
            const std::vector<LoadSample> loads = freshLoads(5,
                { { QStringLiteral("glib"), path, 0, pinned },
                    { QStringLiteral("manager"), path, 0, pinned } });
            const QByteArray label
                = "load of GLib's file, " + QByteArray::number(pinned) + " CPU(s)";
            std::printf("%9d  %-30s %10.3f ms %10.3f ms %7.3fx   (against GLib's read)\n", count,
                label.constData(), loads[1].ms, loads[0].ms, loads[1].ms / loads[0].ms);
            if (cores >= 4) {
                verdicts.push_back({ "load on 4 CPUs / GLib's load at 100000",
                    loads[1].ms / loads[0].ms, 1.0, "x" });
            }
            glibKeptMiB = loads[0].keptMiB;
        }
    }
#endif

    {
        // What a loaded collection keeps in memory, for a collection an
        // import made, against GLib's for the same bookmarks from its file.
        const int count = 100000;
        const QString path = dir.filePath(QStringLiteral("imported-%1.xml").arg(count));
        if (generateImported(dir.filePath(QStringLiteral("imported.html")), path, count)) {
            const LoadSample kept = freshLoads(5, { { QStringLiteral("manager"), path } })[0];
            const double perBookmark = kept.keptMiB * 1024 * 1024 / count;
            std::printf("%9d  imported collection, file of %lld KiB: %.0f B kept per bookmark "
                        "(GLib's %.0f B), %.2fx GLib's; %.0f B once the library's threads are "
                        "done\n",
                count, static_cast<long long>(QFileInfo(path).size() / 1024), perBookmark,
                glibKeptMiB * 1024 * 1024 / count,
                glibKeptMiB > 0 ? kept.keptMiB / glibKeptMiB : 0.0,
                kept.settledMiB * 1024 * 1024 / count);
            verdicts.push_back(
                { "memory per bookmark, imported collection", perBookmark / 1000, 2.5, " KB" });
            if (glibKeptMiB > 0) {
                verdicts.push_back({ "memory / GLib's for the same bookmarks",
                    kept.keptMiB / glibKeptMiB, 1.5, "x" });
            }
        }
    }

    std::printf("\nTargets:\n");
    for (const Verdict &verdict : verdicts) {
        std::printf("  %-40s %8.3f%s (at most %.2f%s): %s\n", verdict.what, verdict.value,
            verdict.unit, verdict.limit, verdict.unit,
            verdict.value <= verdict.limit ? "met" : "MISSED");
    }
    std::printf("Peak resident memory of the whole run: %.1f MiB\n",
        std::max(PeakMeter::runPeakKiB, statusKiB("VmHWM")) / 1024.0);
    return 0;
}
