#ifndef VELCONFIGGROUP_H
#define VELCONFIGGROUP_H

#include <velconfigbase.h>

#include <QVariant>

/// One group of a configuration object. It keeps the object's data alive, so
/// it stays usable after the object itself is gone. A missing group or key
/// reads as the default the caller gives.
class VELBOOKMARKS_EXPORT VelConfigGroup
{
public:
    VelConfigGroup();

    bool isValid() const;
    QString name() const;
    /// Whether the group is present in the file.
    bool exists() const;
    bool hasKey(const QString &key) const;
    QStringList keyList() const;

    QVariant readEntry(const QString &key, const QVariant &aDefault) const;
    QString readEntry(const QString &key, const QString &aDefault) const;
    /// aDefault as UTF-8 text.
    QString readEntry(const QString &key, const char *aDefault) const;
    QStringList readEntry(const QString &key, const QStringList &aDefault) const;
    bool readEntry(const QString &key, bool aDefault) const;
    /// The stored path with a leading "$HOME" or "~" expanded to the home directory.
    QString readPathEntry(const QString &key, const QString &aDefault) const;

    void writeEntry(const QString &key, const QVariant &value,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    void writeEntry(const QString &key, const QString &value,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    void writeEntry(const QString &key, const char *value,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    void writeEntry(const QString &key, const QStringList &value,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    void writeEntry(const QString &key, bool value,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    /// Stores path with the home directory written as "$HOME", so that the
    /// entry survives a move of the home directory.
    void writePathEntry(const QString &key, const QString &path,
        VelConfigBase::WriteConfigFlags flags = VelConfigBase::Persistent);
    void deleteEntry(const QString &key);

    /// Writes pending changes of the whole file; false when that failed.
    bool sync();

private:
    friend class VelConfigBase;
    VelConfigGroup(const QSharedPointer<VelConfigData> &data, const QString &name);

    QSharedPointer<VelConfigData> d;
    QString m_name;
};

#endif
