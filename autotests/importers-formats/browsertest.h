#ifndef BROWSERTEST_H
#define BROWSERTEST_H

#include "formattest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>

#include <QString>
#include <QStringList>

namespace BrowserTest {

// How deep the entries of an event stream go: an entry at the top level is
// at level 1, one inside a folder there at level 2.
inline int depthOf(const QStringList &events)
{
    int level = 0;
    int deepest = 0;
    for (const QString &event : events) {
        if (event == QLatin1String("E")) {
            --level;
            continue;
        }
        deepest = qMax(deepest, level + 1);
        if (event.startsWith(QLatin1String("F|")))
            ++level;
    }
    return deepest;
}

// The events with their additional info cut off, for comparing trees.
inline QStringList withoutInfo(const QStringList &events)
{
    QStringList plain;
    for (const QString &event : events)
        plain << event.section(QStringLiteral("|info:"), 0, 0);
    return plain;
}

// Imports path with importer into the collection below doc's root element.
inline void importInto(VelBookmarkImporterBase *importer, const QString &path, QDomDocument &doc)
{
    importer->setFileName(path);
    VelBookmarkDomBuilder builder(VelBookmarkGroup(doc.documentElement()), nullptr);
    builder.connectImporter(importer);
    importer->parse();
}

} // namespace BrowserTest

#endif
