// Commands over the earlier versions of the collection kept beside it.

#include "tool.h"

#include <QDateTime>
#include <QLocale>

int Tool::backups()
{
    if (parser.positionalArguments().size() != 1)
        fail(QStringLiteral("backups takes no arguments (see velbookmarks backups --help)"));
    const QFileInfoList list = manager->backups();
    int number = 0;
    for (const QFileInfo &info : list) {
        out() << ++number << "  "
              << info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << "  "
              << info.size() << " bytes\n";
    }
    if (list.isEmpty())
        out() << "no earlier versions of " << manager->path() << '\n';
    return 0;
}

int Tool::restore()
{
    const QStringList args = parser.positionalArguments();
    bool ok = false;
    const int number = args.value(1).toInt(&ok);
    if (args.size() != 2 || !ok)
        fail(QStringLiteral("restore takes N, a number that backups lists"));
    const QFileInfoList list = manager->backups();
    if (number < 1 || number > list.size())
        fail(QStringLiteral("no earlier version %1 of \"%2\" (see velbookmarks backups)")
                 .arg(args.at(1), manager->path()));
    QString lastError;
    QObject::connect(manager, &VelBookmarkManager::error,
        [&lastError](const QString &message) { lastError = message; });
    if (!manager->restoreBackup(number - 1) || !lastError.isEmpty())
        fail(lastError.isEmpty() ? QStringLiteral("restore failed") : lastError);
    out() << "restored the version of "
          << list.at(number - 1).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
          << '\n';
    return 0;
}
