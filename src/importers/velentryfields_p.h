#ifndef VELENTRYFIELDS_P_H
#define VELENTRYFIELDS_P_H

#include <QString>
#include <QStringList>

class VelBookmark;

// What imports bring along besides titles and URLs, where a collection keeps
// it: tags as the desktop-bookmark groups ("bookmark:groups", which other
// XBEL readers know), the keyword of a keyword search and the times in the
// library's own metadata.
namespace VelEntryFields {

// Library metadata keys; the times are decimal, in the unit the file gave.
extern const QLatin1String keyword; // "keyword"
extern const QLatin1String timeAdded; // "time_added"
extern const QLatin1String timeVisited; // "time_visited"
extern const QLatin1String timeModified; // "time_modified"

// The groups ("bookmark:group") of the entry's desktop-bookmark metadata.
QStringList tags(const VelBookmark &entry);

// Tags as the HTML files write them, "a,b": trimmed, empty ones left out.
QStringList splitTags(const QString &text);

} // namespace VelEntryFields

#endif
