#ifndef VELSHAREDCONFIG_H
#define VELSHAREDCONFIG_H

#include <velconfig.h>

/// The configuration object of a file that the whole process shares: every
/// openConfig for the same file, mode and location returns the same object
/// while someone holds it, so writes made through it are seen by all.
class VELBOOKMARKS_EXPORT VelSharedConfig : public VelConfig
{
public:
    using Ptr = QSharedPointer<VelSharedConfig>;

    static Ptr openConfig(const QString &fileName, OpenFlags mode = WithSystemDefaults,
        QStandardPaths::StandardLocation location = QStandardPaths::GenericConfigLocation);
    ~VelSharedConfig() override;

private:
    explicit VelSharedConfig(const QSharedPointer<VelConfigData> &data);
};

#endif
