/*
 * Reads and writes grouped settings in INI files through QSettings. VelConfigData resolves a file
 * name to the user's file plus optional fallback files, and configuration objects and the groups
 * they hand out share it by reference count. A read asks the user's file first and then the
 * fallbacks in order, while writes and deletions touch the user's file alone. Changes stay in
 * QSettings until a sync, which destroying a configuration object also triggers. openConfig
 * additionally lets callers asking for the same file, mode and location share one object.
 */
#include "velconfig.h"
#include "velconfiggroup.h"
#include "velsharedconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QWeakPointer>

#include <memory>
#include <vector>

// The files of one configuration object: the user's file, which takes every
// write, and read-only files consulted for keys the user's file lacks.
class VelConfigData
{
public:
    VelConfigData(const QString &fileName, VelConfigBase::OpenFlags mode,
        QStandardPaths::StandardLocation location)
    {
        QString name = fileName;
        // For an application named "demo", an empty name becomes "demorc".
        if (name.isEmpty())
            name = QCoreApplication::applicationName() + QLatin1String("rc");
        // An absolute path is used as it is; location and mode then have no effect, so there are
        // no fallback files.
        if (QDir::isAbsolutePath(name)) {
            path = name;
        } else {
            path = QStandardPaths::writableLocation(location) + QLatin1Char('/') + name;
            if (mode & VelConfigBase::WithSystemDefaults) {
                const QStringList dirs = QStandardPaths::standardLocations(location);
                for (const QString &dir : dirs) {
                    const QString other = dir + QLatin1Char('/') + name;
                    // The standard locations normally start with the writable one, so the user's
                    // file has to be skipped here or it would also become its own fallback.
                    if (other != path && QFileInfo::exists(other))
                        defaults.push_back(open(other));
                }
            }
        }
        user = open(path);
    }

    static std::unique_ptr<QSettings> open(const QString &file)
    {
        auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
        // The codec has to be set before the first key is read or written, or non-ASCII text would
        // be decoded differently.
        settings->setIniCodec("UTF-8");
        return settings;
    }

    static QString fullKey(const QString &group, const QString &key)
    {
        // Group "View" and key "Width" give "View/Width"; an empty group addresses the top level
        // of the file.
        return group.isEmpty() ? key : group + QLatin1Char('/') + key;
    }

    // The stored value, from the first file that has it.
    QVariant value(const QString &group, const QString &key, bool *found) const
    {
        const QString full = fullKey(group, key);
        // Presence is tested separately from the value, because a stored entry may legitimately
        // hold an invalid QVariant and must still hide the fallbacks.
        if (user->contains(full)) {
            *found = true;
            return user->value(full);
        }
        for (const auto &settings : defaults) {
            if (settings->contains(full)) {
                *found = true;
                return settings->value(full);
            }
        }
        *found = false;
        return QVariant();
    }

    // The user's file comes first, so callers that merge names list its entries before those of
    // the fallbacks. The visitor gets mutable settings even from a const object, which keyList
    // needs for beginGroup.
    template<typename Visit> void forEachFile(Visit visit) const
    {
        visit(*user);
        for (const auto &settings : defaults)
            visit(*settings);
    }

    QString path;
    std::unique_ptr<QSettings> user;
    // In order of priority: the first file that has a key wins.
    std::vector<std::unique_ptr<QSettings>> defaults;
};

// VelConfigBase

VelConfigBase::VelConfigBase(const QSharedPointer<VelConfigData> &data)
    : d(data)
{ }

VelConfigBase::~VelConfigBase() = default;

VelConfigGroup VelConfigBase::group(const QString &name) const
{
    return VelConfigGroup(d, name);
}

VelConfigGroup VelConfigBase::group(const char *name) const
{
    return group(QString::fromLatin1(name));
}

bool VelConfigBase::hasGroup(const QString &name) const
{
    // childGroups lists top-level groups only: with just "A/B/key" stored, "A" is found but "A/B"
    // is not.
    bool found = false;
    d->forEachFile(
        [&](const QSettings &settings) { found = found || settings.childGroups().contains(name); });
    return found;
}

bool VelConfigBase::hasGroup(const char *name) const
{
    return hasGroup(QString::fromLatin1(name));
}

QStringList VelConfigBase::groupList() const
{
    QStringList groups;
    d->forEachFile([&](const QSettings &settings) {
        const QStringList names = settings.childGroups();
        for (const QString &name : names) {
            if (!groups.contains(name))
                groups.append(name);
        }
    });
    return groups;
}

bool VelConfigBase::sync()
{
    d->user->sync();
    return d->user->status() == QSettings::NoError;
}

QString VelConfigBase::fileName() const
{
    return d->path;
}

// VelConfig

VelConfig::VelConfig(
    const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation location)
    : VelConfigBase(QSharedPointer<VelConfigData>::create(fileName, mode, location))
{ }

VelConfig::VelConfig(const QSharedPointer<VelConfigData> &data)
    : VelConfigBase(data)
{ }

VelConfig::~VelConfig()
{
    // Groups may keep the data alive after this object, so the write cannot be left to the
    // destruction of the QSettings.
    sync();
}

// VelSharedConfig

VelSharedConfig::VelSharedConfig(const QSharedPointer<VelConfigData> &data)
    : VelConfig(data)
{ }

VelSharedConfig::~VelSharedConfig() = default;

VelSharedConfig::Ptr VelSharedConfig::openConfig(
    const QString &fileName, OpenFlags mode, QStandardPaths::StandardLocation location)
{
    // Held weakly: the object lives while someone uses it.
    static QHash<QString, QWeakPointer<VelSharedConfig>> cache;
    // The data is built before the lookup because only it knows the resolved path; on a cache hit
    // it is simply dropped.
    auto data = QSharedPointer<VelConfigData>::create(fileName, mode, location);
    // Mode and location are part of the key since they decide which fallback files are consulted.
    const QString key = data->path + QLatin1Char('\n') + QString::number(int(mode))
        + QLatin1Char('\n') + QString::number(int(location));
    // An expired entry gives a null pointer here, and the insert below then replaces it.
    if (Ptr existing = cache.value(key).toStrongRef())
        return existing;
    Ptr config(new VelSharedConfig(data));
    cache.insert(key, config);
    return config;
}

// VelConfigGroup

namespace {

const QString homeVariable = QStringLiteral("$HOME");

// prefix at the start of text, followed by a slash or nothing.
bool startsWithPathPart(const QString &text, const QString &prefix)
{
    // With the prefix "$HOME", "$HOME" and "$HOME/x" match but "$HOMEPAGE" does not. The size test
    // must come first, as it keeps at() within the text.
    return text.startsWith(prefix)
        && (text.size() == prefix.size() || text.at(prefix.size()) == QLatin1Char('/'));
}

} // namespace

VelConfigGroup::VelConfigGroup() = default;

VelConfigGroup::VelConfigGroup(const QSharedPointer<VelConfigData> &data, const QString &name)
    : d(data)
    , m_name(name)
{ }

bool VelConfigGroup::isValid() const
{
    return !d.isNull();
}

QString VelConfigGroup::name() const
{
    return m_name;
}

bool VelConfigGroup::exists() const
{
    // Needs at least one key directly in the group; a group holding only subgroups does not count,
    // although hasGroup may report it.
    return !keyList().isEmpty();
}

QStringList VelConfigGroup::keyList() const
{
    QStringList keys;
    if (!d)
        return keys;
    d->forEachFile([&](QSettings &settings) {
        // The same QSettings serves every group by full key, so beginGroup must be paired with
        // endGroup or later lookups would get this prefix too.
        settings.beginGroup(m_name);
        const QStringList names = settings.childKeys();
        settings.endGroup();
        for (const QString &name : names) {
            if (!keys.contains(name))
                keys.append(name);
        }
    });
    return keys;
}

bool VelConfigGroup::hasKey(const QString &key) const
{
    bool found = false;
    if (d)
        d->value(m_name, key, &found);
    return found;
}

QVariant VelConfigGroup::readEntry(const QString &key, const QVariant &aDefault) const
{
    bool found = false;
    const QVariant value = d ? d->value(m_name, key, &found) : QVariant();
    return found ? value : aDefault;
}

QString VelConfigGroup::readEntry(const QString &key, const QString &aDefault) const
{
    bool found = false;
    const QVariant value = d ? d->value(m_name, key, &found) : QVariant();
    if (!found)
        return aDefault;
    // An unquoted value with commas reads as a list.
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1String(", "));
    return value.toString();
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and preferred over constructing a QString.
QString VelConfigGroup::readEntry(const QString &key, const char *aDefault) const
{
    return readEntry(key, QString::fromUtf8(aDefault));
}

QStringList VelConfigGroup::readEntry(const QString &key, const QStringList &aDefault) const
{
    bool found = false;
    const QVariant value = d ? d->value(m_name, key, &found) : QVariant();
    if (!found)
        return aDefault;
    // Returning the default here would make a deliberately emptied list come back filled.
    if (!value.isValid()) // how an empty list is stored
        return QStringList();
    return value.toStringList();
}

bool VelConfigGroup::readEntry(const QString &key, bool aDefault) const
{
    // The explicit QVariant selects the general overload; a plain bool would call this method
    // again. Text from the file converts to false when it is empty, "0" or "false", and to true
    // otherwise.
    return readEntry(key, QVariant(aDefault)).toBool();
}

QString VelConfigGroup::readPathEntry(const QString &key, const QString &aDefault) const
{
    bool found = false;
    const QVariant value = d ? d->value(m_name, key, &found) : QVariant();
    if (!found)
        return aDefault;
    QString path = value.toString();
    // With the home directory "/home/u", both "$HOME/a" and "~/a" become "/home/u/a", while
    // "~bob/a" stays unchanged.
    if (startsWithPathPart(path, homeVariable))
        path.replace(0, homeVariable.size(), QDir::homePath());
    else if (startsWithPathPart(path, QStringLiteral("~")))
        path.replace(0, 1, QDir::homePath());
    return path;
}

// The other write methods end here. The value goes to the user's file even if the key was so far
// read from a fallback, which it hides from then on. A group without data ignores the write.
void VelConfigGroup::writeEntry(
    const QString &key, const QVariant &value, VelConfigBase::WriteConfigFlags flags)
{
    Q_UNUSED(flags)
    if (d)
        d->user->setValue(VelConfigData::fullKey(m_name, key), value);
}

void VelConfigGroup::writeEntry(
    const QString &key, const QString &value, VelConfigBase::WriteConfigFlags flags)
{
    writeEntry(key, QVariant(value), flags);
}

void VelConfigGroup::writeEntry(
    const QString &key, const char *value, VelConfigBase::WriteConfigFlags flags)
{
    writeEntry(key, QVariant(QString::fromUtf8(value)), flags);
}

void VelConfigGroup::writeEntry(
    const QString &key, const QStringList &value, VelConfigBase::WriteConfigFlags flags)
{
    writeEntry(key, QVariant(value), flags);
}

void VelConfigGroup::writeEntry(
    const QString &key, bool value, VelConfigBase::WriteConfigFlags flags)
{
    writeEntry(key, QVariant(value), flags);
}

void VelConfigGroup::writePathEntry(
    const QString &key, const QString &path, VelConfigBase::WriteConfigFlags flags)
{
    QString stored = path;
    const QString home = QDir::homePath();
    // With the home directory "/home/u", "/home/u/a" is stored as "$HOME/a" and "/home/u2/a" as it
    // is; readPathEntry reverses this.
    if (home != QLatin1String("/") && startsWithPathPart(path, home))
        stored.replace(0, home.size(), homeVariable);
    writeEntry(key, QVariant(stored), flags);
}

void VelConfigGroup::deleteEntry(const QString &key)
{
    // Only the user's entry goes, so a fallback file's value for the key becomes visible again.
    if (d)
        d->user->remove(VelConfigData::fullKey(m_name, key));
}

bool VelConfigGroup::sync()
{
    if (!d)
        return false;
    d->user->sync();
    return d->user->status() == QSettings::NoError;
}
