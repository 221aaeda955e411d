#include "velauthorized.h"

#include "velconfig.h"
#include "velconfiggroup.h"

#include <QStandardPaths>

namespace VelAuthorized {

bool authorizeAction(const QString &action)
{
    if (action.isEmpty())
        return true;
    const VelConfig config(QStringLiteral("velbookmarkrc"), VelConfig::WithSystemDefaults,
                           QStandardPaths::GenericConfigLocation);
    return config.group("Action Restrictions").readEntry(action, QVariant(true)).toBool();
}

} // namespace VelAuthorized
