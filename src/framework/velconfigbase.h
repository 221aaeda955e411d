#ifndef VELCONFIGBASE_H
#define VELCONFIGBASE_H

#include <velbookmarks_export.h>

#include <QFlags>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class VelConfigData;
class VelConfigGroup;

/// What every configuration object offers: its groups. The entries are read
/// and written through VelConfigGroup. Configuration objects belong to the
/// GUI thread.
class VELBOOKMARKS_EXPORT VelConfigBase
{
public:
    enum OpenFlag {
        /// Only the user's own file.
        UserFileOnly = 0x0,
        /// The user's file, then files of the same name in the other
        /// directories of the location, for keys the user's file lacks.
        WithSystemDefaults = 0x2,
    };
    Q_DECLARE_FLAGS(OpenFlags, OpenFlag)

    enum WriteConfigFlag {
        /// A normal write, kept in the file.
        Persistent = 0x1,
    };
    Q_DECLARE_FLAGS(WriteConfigFlags, WriteConfigFlag)

    virtual ~VelConfigBase();

    VelConfigGroup group(const QString &name) const;
    /// name as Latin-1 text.
    VelConfigGroup group(const char *name) const;
    bool hasGroup(const QString &name) const;
    bool hasGroup(const char *name) const;
    QStringList groupList() const;

    /// Writes pending changes to the file; false when that failed.
    bool sync();
    /// The file that writes go to.
    QString fileName() const;

protected:
    explicit VelConfigBase(const QSharedPointer<VelConfigData> &data);
    VelConfigBase(const VelConfigBase &) = delete;
    VelConfigBase &operator=(const VelConfigBase &) = delete;

    QSharedPointer<VelConfigData> d;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigBase::OpenFlags)
Q_DECLARE_OPERATORS_FOR_FLAGS(VelConfigBase::WriteConfigFlags)

#endif
