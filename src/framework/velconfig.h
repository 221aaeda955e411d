#ifndef VELCONFIG_H
#define VELCONFIG_H

#include <velconfigbase.h>

#include <QStandardPaths>

/// A private configuration object on one file, with the file's current
/// content. Changes reach the file on sync() or when the object goes away.
class VELBOOKMARKS_EXPORT VelConfig : public VelConfigBase
{
public:
    /// fileName is looked up in location unless it is an absolute path.
    explicit VelConfig(const QString &fileName, OpenFlags mode = WithSystemDefaults,
        QStandardPaths::StandardLocation location = QStandardPaths::GenericConfigLocation);
    ~VelConfig() override;

protected:
    explicit VelConfig(const QSharedPointer<VelConfigData> &data);
};

#endif
