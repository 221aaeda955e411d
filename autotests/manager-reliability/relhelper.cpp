// A child process for the reliability tests: it saves collections through its
// own manager while the test kills it, races it or watches it.
//
//   loop <path> <size> <seconds>      saves generation after generation until
//                                     killed; after the first prints "ready G
//                                     microseconds-it-took"
//   serve <path> <writer> <size>      per stdin line "save G": saves
//                                     generation G, prints "saved G 1|0"
//   burst <path> <writer> <size> <first> <last>
//                                     saves generations first..last at once
//   save <size> <path>...             one manager and one save per path; the
//                                     exit code is 10 * saves done + error
//                                     signals seen, since stdout may be
//                                     unwritable under fault injection
//   edit <path> <writer>              an editing program: per stdin line "add
//                                     N" adds bookmark N to the root and saves
//                                     it as an edit does, prints "added N";
//                                     between lines it runs its event loop
//   resave <path>                     reads the collection and saves it as it is
#include "relcollection.h"

#include <velbookmarkmanager.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QTextStream>
#include <QUrl>

#include <cstdio>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

void say(const QString &line)
{
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

int loop(const QString &path, int size, int seconds)
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    int generation = 0;
    if (QFileInfo::exists(path)) {
        // What an earlier, killed, run left must be a whole collection.
        const RelCollection::State state
            = RelCollection::inspectRoot(manager->root().internalElement(), size);
        if (!state.valid) {
            say(QStringLiteral("bad start: ") + state.problem);
            return 3;
        }
        generation = state.generation;
    }
    QElapsedTimer timer;
    timer.start();
    bool first = true;
    while (timer.elapsed() < seconds * 1000) {
        QElapsedTimer round;
        round.start();
        RelCollection::fill(manager->root(), 0, ++generation, size);
        if (!manager->save(true)) {
            say(QStringLiteral("save failed"));
            return 4;
        }
        if (first) {
            // The time of one round lets the test aim its kill into a save.
            say(QStringLiteral("ready %1 %2").arg(generation).arg(round.nsecsElapsed() / 1000));
            first = false;
        }
    }
    return 0;
}

int serve(const QString &path, int writer, int size)
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '));
        if (words.value(0) != QLatin1String("save"))
            break;
        const int generation = words.value(1).toInt();
        RelCollection::fill(manager->root(), writer, generation, size);
        const bool saved = manager->save(true);
        say(QStringLiteral("saved %1 %2").arg(generation).arg(saved ? 1 : 0));
    }
    return 0;
}

int burst(const QString &path, int writer, int size, int first, int last)
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    for (int generation = first; generation <= last; ++generation) {
        RelCollection::fill(manager->root(), writer, generation, size);
        if (!manager->save(true))
            return 4;
    }
    say(QStringLiteral("done %1").arg(last));
    return 0;
}

int save(int size, const QStringList &paths)
{
    int saves = 0;
    int errors = 0;
    for (const QString &path : paths) {
        VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
        QObject::connect(
            manager, &VelBookmarkManager::error, manager, [&errors](const QString &message) {
                ++errors;
                say(QStringLiteral("error ") + message);
            });
        RelCollection::fill(manager->root(), 0, 1, size);
        const bool saved = manager->save(true);
        saves += saved ? 1 : 0;
        say(QStringLiteral("save %1 %2").arg(path).arg(saved ? 1 : 0));
    }
    return 10 * saves + errors;
}

int edit(const QString &path, int writer)
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    manager->setAutoErrorHandlingEnabled(false, nullptr);
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        pending.append(buffer, int(got));
        for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QStringList words
                = QString::fromLatin1(pending.left(end)).split(QLatin1Char(' '));
            pending.remove(0, end + 1);
            if (words.value(0) != QLatin1String("add")) {
                QCoreApplication::exit(0);
                return;
            }
            const QString number = words.value(1);
            VelBookmarkGroup root = manager->root();
            root.addBookmark(QStringLiteral("edit %1 by %2").arg(number).arg(writer),
                QUrl(QStringLiteral("https://example.org/edit/") + number), QString());
            manager->emitChanged(root);
            say(QStringLiteral("added ") + number);
        }
    });
    return QCoreApplication::exec();
}

int resave(const QString &path)
{
    VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
    return manager->save(true) ? 0 : 4;
}

} // namespace

int main(int argc, char **argv)
{
    // A core application: a failed save must not wait on a message box here.
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString mode = args.value(0);
    if (mode == QLatin1String("loop") && args.size() == 4)
        return loop(args[1], args[2].toInt(), args[3].toInt());
    if (mode == QLatin1String("serve") && args.size() == 4)
        return serve(args[1], args[2].toInt(), args[3].toInt());
    if (mode == QLatin1String("burst") && args.size() == 6)
        return burst(args[1], args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    if (mode == QLatin1String("edit") && args.size() == 3)
        return edit(args[1], args[2].toInt());
    if (mode == QLatin1String("save") && args.size() >= 3)
        return save(args[1].toInt(), args.mid(2));
    if (mode == QLatin1String("resave") && args.size() == 2)
        return resave(args[1]);
    say(QStringLiteral("usage: relhelper loop|serve|burst|save|edit|resave ..."));
    return 2;
}
