#ifndef RELCOLLECTION_H
#define RELCOLLECTION_H

#include <QByteArray>
#include <QString>

class QDomElement;
class VelBookmarkGroup;

// Collections whose content proves which save wrote them: the root holds one
// folder titled "writer W generation G" with a number of bookmarks that depends
// on G and addresses that name W and G. A file left half-written, or mixed from
// two saves, does not pass inspect().
namespace RelCollection {

struct State
{
    bool valid = false;
    int writer = -1;
    int generation = -1;
    QString problem;
};

// The number of bookmarks of generation in a collection of the given size.
int entryCount(int size, int generation);

// Replaces every entry of root by the collection of writer and generation.
void fill(const VelBookmarkGroup &root, int writer, int generation, int size);

// Whether bytes are well-formed XML holding a whole collection made by fill().
State inspect(const QByteArray &bytes, int size);
State inspectFile(const QString &path, int size);
State inspectRoot(const QDomElement &root, int size);

} // namespace RelCollection

#endif
