#ifndef EDITOROPERATIONS_H
#define EDITOROPERATIONS_H

#include <QDomElement>
#include <QList>
#include <QVector>

// What the editor's folder-wide commands compute before they change anything.
namespace EditorOperations {

enum SortKey { ByName, ByUrl, ByAdded, ByVisited };

// The new order of a folder's child nodes (positions among all its child
// nodes): its entries sorted, everything else where it stands. Folders first
// or mixed in. Ties keep their order.
QVector<int> sortOrder(const QDomElement &folder, SortKey key, bool foldersFirst);

// Bookmarks with the same URL, each group in document order. Loose matching
// takes URLs for the same that differ only in a trailing slash or in http
// against https.
QList<QList<QDomElement>> duplicates(const QDomElement &root, bool loose);
QString duplicateKey(const QString &href, bool loose);

// The first of a group with what the others knew: the earliest time added,
// the latest visit, the visits summed, a comment where it had none.
QDomElement merged(const QList<QDomElement> &group);

} // namespace EditorOperations

#endif
