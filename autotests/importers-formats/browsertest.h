#ifndef BROWSERTEST_H
#define BROWSERTEST_H

#include "formattest.h"
#include "veltest.h"

#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velmozillabookmarkimporterimpl.h>
#include <velnsbookmarkexporterimpl.h>

#include <QTemporaryDir>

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

// The tree below group as a user sees it: titles, URLs, nesting and
// separators, in order.
inline void treeOf(const VelBookmarkGroup &group, QStringList &out)
{
    for (VelBookmark b = group.first(); !b.isNull(); b = group.next(b)) {
        if (b.isSeparator()) {
            out << QStringLiteral("S");
        } else if (b.isGroup()) {
            out << QStringLiteral("F|") + b.fullText();
            treeOf(b.toGroup(), out);
            out << QStringLiteral("E");
        } else {
            out << QStringLiteral("B|") + b.fullText() + QLatin1Char('|') + b.urlText();
        }
    }
}

// Imports a browser's file into a collection, exports that as Netscape HTML
// and reads the export back with the library's own HTML importer: the same
// tree must arrive. Returns the HTML written.
inline QByteArray htmlRoundTrip(VelBookmarkImporterBase *importer, const QString &path)
{
    QDomDocument first = FormatTest::newDocument();
    importInto(importer, path, first);
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("bookmarks.html"));
    FormatTest::writeFile(html, "old");
    VelNSBookmarkExporterImpl exporter(html);
    exporter.setUtf8(true);
    exporter.write(VelBookmarkGroup(first.documentElement()));

    QDomDocument second = FormatTest::newDocument();
    VelMozillaBookmarkImporterImpl reader;
    importInto(&reader, html, second);
    QStringList before;
    QStringList after;
    treeOf(VelBookmarkGroup(first.documentElement()), before);
    treeOf(VelBookmarkGroup(second.documentElement()), after);
    if (before.isEmpty() || before != after) {
        QTest::qFail("the export reads back other than the collection", __FILE__, __LINE__);
        qInfo() << "collection:" << before << "\nread back:" << after;
        return QByteArray();
    }
    return FormatTest::readFile(html);
}

// What a browser sample must give: the counts, the depth, some entries
// (compared with or without their info), every folder closed, one toolbar.
inline void verifyBrowserSample(const QStringList &events, int bookmarks, int folders,
    int separators, int depth, const QStringList &someEvents)
{
    FormatTest::verifySample(events, bookmarks, folders, separators, {});
    const QStringList plain = withoutInfo(events);
    for (const QString &event : someEvents)
        QVERIFY2(events.contains(event) || plain.contains(event), qPrintable(event));
    QCOMPARE(depthOf(events), depth);
    QCOMPARE(events.count(QStringLiteral("E")), folders);
    QCOMPARE(events.filter(QStringLiteral("PERSONAL_TOOLBAR_FOLDER")).size(), 1);
}

// The round trip of a sample through the HTML export, and one line the
// export must hold.
inline void verifyHtmlExport(
    VelBookmarkImporterBase *importer, const QString &sample, const QByteArray &someLine)
{
    const QByteArray html = htmlRoundTrip(importer, VelTest::samplePath(sample));
    QVERIFY2(html.split('\n').contains(someLine), html.constData());
}

} // namespace BrowserTest

#endif
