/*
 * Tallies what an import read and what it lost, and renders the tallies as one line, as a text
 * list or as JSON. The add functions are the only writers. They change a data block that copies of
 * a report share until one of them is written to, so a copy keeps its own counts from then on. The
 * getters and the three renderers only read that block.
 */
#include "velimportreport.h"

#include <QSharedData>
#include <QStringList>

class VelImportReportPrivate : public QSharedData
{
public:
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
    QMap<QString, int> skipped;
    QMap<QString, int> dropped;
    QMap<QString, int> changed;
};

VelImportReport::VelImportReport()
    : d(new VelImportReportPrivate)
{ }

// Defaulted here and not in the header, which only forward-declares the private class: copying or
// releasing the shared pointer needs the complete type.
VelImportReport::VelImportReport(const VelImportReport &other) = default;
VelImportReport &VelImportReport::operator=(const VelImportReport &other) = default;
VelImportReport::~VelImportReport() = default;

int VelImportReport::bookmarks() const
{
    return d->bookmarks;
}

int VelImportReport::folders() const
{
    return d->folders;
}

int VelImportReport::separators() const
{
    return d->separators;
}

QMap<QString, int> VelImportReport::skipped() const
{
    return d->skipped;
}

QMap<QString, int> VelImportReport::dropped() const
{
    return d->dropped;
}

QMap<QString, int> VelImportReport::changed() const
{
    return d->changed;
}

void VelImportReport::addBookmark()
{
    // Non-const access through d detaches first, so a block shared with another report is copied
    // before the count changes.
    ++d->bookmarks;
}

void VelImportReport::addFolder()
{
    ++d->folders;
}

void VelImportReport::addSeparator()
{
    ++d->separators;
}

void VelImportReport::addSkipped(const QString &reason, int count)
{
    // A count of zero or less must not create a key, because summary() takes a non-empty map as a
    // loss to mention. A new reason starts at 0: adding 1 and then 2 for "no URL" leaves 3.
    if (count > 0)
        d->skipped[reason] += count;
}

void VelImportReport::addDropped(const QString &field, int count)
{
    if (count > 0)
        d->dropped[field] += count;
}

void VelImportReport::addChanged(const QString &what, int count)
{
    if (count > 0)
        d->changed[what] += count;
}

// Sums occurrences, not kinds: {"icon": 2, "key Modified": 1} gives 3.
static int total(const QMap<QString, int> &counts)
{
    int sum = 0;
    for (const int count : counts)
        sum += count;
    return sum;
}

// "1 bookmark", "2 bookmarks": the report is English throughout.
static QString counted(int count, const char *one, const char *many)
{
    // Zero takes the plural, as in "0 folders".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString VelImportReport::summary() const
{
    QString line = QStringLiteral("read %1, %2, %3")
                       .arg(counted(d->bookmarks, "bookmark", "bookmarks"),
                           counted(d->folders, "folder", "folders"),
                           counted(d->separators, "separator", "separators"));
    if (!d->skipped.isEmpty())
        line += QStringLiteral("; %1 skipped").arg(counted(total(d->skipped), "entry", "entries"));
    if (!d->dropped.isEmpty())
        line += QStringLiteral("; %1 dropped").arg(counted(total(d->dropped), "field", "fields"));
    if (!d->changed.isEmpty())
        line += QStringLiteral("; %1 changed").arg(counted(total(d->changed), "value", "values"));
    return line;
}

QString VelImportReport::toText() const
{
    QStringList lines { summary() };
    // The references bind to the maps in d without copying them, as access from a const method
    // does not detach.
    const struct
    {
        const char *heading;
        const QMap<QString, int> &counts;
    } parts[] = { { "skipped", d->skipped }, { "dropped", d->dropped }, { "changed", d->changed } };
    for (const auto &part : parts) {
        // QMap iterates in key order, so the lines of each part come out sorted, such as "skipped:
        // no URL (3)".
        for (auto it = part.counts.begin(); it != part.counts.end(); ++it)
            lines << QStringLiteral("%1: %2 (%3)")
                         .arg(QLatin1String(part.heading), it.key())
                         .arg(it.value());
    }
    return lines.join(QLatin1Char('\n'));
}

static QJsonObject countsObject(const QMap<QString, int> &counts)
{
    QJsonObject object;
    // An empty map gives an empty object, so toJson() has its four keys even when nothing was
    // lost.
    for (auto it = counts.begin(); it != counts.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

QJsonObject VelImportReport::toJson() const
{
    return QJsonObject {
        { QStringLiteral("read"),
            QJsonObject { { QStringLiteral("bookmarks"), d->bookmarks },
                { QStringLiteral("folders"), d->folders },
                { QStringLiteral("separators"), d->separators } } },
        { QStringLiteral("skipped"), countsObject(d->skipped) },
        { QStringLiteral("dropped"), countsObject(d->dropped) },
        { QStringLiteral("changed"), countsObject(d->changed) },
    };
}
