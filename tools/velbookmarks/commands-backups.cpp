// Commands over the earlier versions of the collection kept beside it.

#include "tool.h"

#include <QDateTime>
#include <QLocale>

// Numbers the versions from 1 in the order the manager returns them. restore() takes these numbers
// and subtracts 1 to get the index, so both must go by the same list.
int Tool::backups()
{
    expectArguments(0, 0);
    const QFileInfoList list = manager->backups();
    int number = 0;
    for (const QFileInfo &info : list) {
        out() << ++number << "  "
              << info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
              << tr("%1 bytes").arg(info.size()) << '\n';
    }
    if (list.isEmpty())
        out() << tr("no earlier versions of %1").arg(manager->path()) << '\n';
    return 0;
}

int Tool::restore()
{
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    // Index 0 holds the command's name. value() yields an empty string for a missing argument, so
    // this is possible before the count is checked; ok is then false.
    const int number = args.value(1).toInt(&ok);
    expectArguments(1, 1);
    if (!ok)
        usageError(tr("restore takes N, a number that backups lists"));
    const QFileInfoList list = manager->backups();
    if (number < 1 || number > list.size())
        fail(tr("no earlier version %1 of %2 (see velbookmarks backups)")
                 .arg(args.at(1), manager->path()));
    // An error can also be announced by signal while the call runs, so the restore counts as done
    // only if it returned true and no error arrived.
    bool failed = false;
    QObject::connect(
        manager, &VelBookmarkManager::error, [&failed](const QString &) { failed = true; });
    if (!manager->restoreBackup(number - 1) || failed)
        fail(tr("cannot restore version %1 of %2: %3")
                 .arg(args.at(1), manager->path(),
                     manager->lastError().isError()
                         ? manager->lastError().reason()
                         : VelError(VelError::UnknownError, QString()).reason()));
    out() << tr("restored the version of %1")
                 .arg(list.at(number - 1)
                          .lastModified()
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
          << '\n';
    return 0;
}
