#include "velauthorized.h"

#include "velconfig.h"
#include "velconfiggroup.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace VelAuthorized {

bool authorizeAction(const QString &action)
{
    if (action.isEmpty())
        return true;
    // Every file is asked, not only the first that has the key: a user's own
    // file must not lift a restriction that a system-wide one sets.
    const QStringList dirs
        = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &dir : dirs) {
        const QString path = dir + QLatin1String("/velbookmarkrc");
        if (!QFileInfo::exists(path))
            continue;
        const VelConfig config(path, VelConfig::UserFileOnly);
        if (!config.group("Action Restrictions").readEntry(action, QVariant(true)).toBool())
            return false;
    }
    return true;
}

} // namespace VelAuthorized
