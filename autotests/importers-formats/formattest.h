#ifndef FORMATTEST_H
#define FORMATTEST_H

#include "eventrecorder.h"
#include "veltest.h"

#include <velbookmarkgroup.h>
#include <velbookmarkgrouptraverser.h>
#include <velbookmarkimporterbase.h>

#include <QDomDocument>
#include <QFile>
#include <QStringList>
#include <QtTest>

#include <initializer_list>

namespace FormatTest {

// A list of UTF-8 texts, for expected events.
inline QStringList strings(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

// A bare collection document to build trees in.
inline QDomDocument newDocument()
{
    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("xbel")));
    return doc;
}

using VelTest::readFile;
using VelTest::writeFile;

// The events of importer reading path, in the recorder's notation.
inline QStringList eventsOf(VelBookmarkImporterBase *importer, const QString &path)
{
    EventRecorder recorder;
    importer->setFileName(path);
    recorder.connectTo(importer);
    importer->parse();
    return recorder.events;
}

// The events an importer should send for group's subtree when folders arrive
// closed and separators as the format carries them.
class ExpectedEvents : public VelBookmarkGroupTraverser
{
public:
    enum SeparatorForm { AsSeparator, AsBookmark };
    explicit ExpectedEvents(SeparatorForm form)
        : m_form(form)
    { }

    QStringList of(const VelBookmarkGroup &group)
    {
        events.clear();
        traverse(group);
        return events;
    }

    void visit(const VelBookmark &bookmark) override
    {
        if (bookmark.isSeparator() && m_form == AsSeparator)
            events << QStringLiteral("S");
        else
            events << QStringLiteral("B|") + bookmark.fullText() + QLatin1Char('|')
                    + bookmark.urlText();
    }
    void visitEnter(const VelBookmarkGroup &group) override
    {
        events << QStringLiteral("F|") + group.fullText() + QStringLiteral("|0");
    }
    void visitLeave(const VelBookmarkGroup &) override { events << QStringLiteral("E"); }

    QStringList events;

private:
    SeparatorForm m_form;
};

// Counts of what a user sees in an event stream.
struct Counts
{
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
};

inline Counts countEvents(const QStringList &events)
{
    Counts counts;
    for (const QString &event : events) {
        if (event.startsWith(QLatin1String("B|")))
            ++counts.bookmarks;
        else if (event.startsWith(QLatin1String("F|")))
            ++counts.folders;
        else if (event == QLatin1String("S"))
            ++counts.separators;
    }
    return counts;
}

// Checks what a user sees of a sample: the counts, and some of its entries.
inline void verifySample(const QStringList &events, int bookmarks, int folders, int separators,
    const QStringList &someEvents)
{
    const Counts counts = countEvents(events);
    QCOMPARE(counts.bookmarks, bookmarks);
    QCOMPARE(counts.folders, folders);
    QCOMPARE(counts.separators, separators);
    for (const QString &event : someEvents)
        QVERIFY2(events.contains(event), qPrintable(event));
}

} // namespace FormatTest

#endif
