/*
 * Checks three-way merging of bookmark collections by writing base, theirs and ours as short texts
 * and comparing the merged tree as text again. Notation::parse builds a DOM tree from a text,
 * VelBookmarkMerge::merge changes the ours tree in place and returns the conflicts, and
 * Notation::render turns the tree back into text. Table rows fix the expected result and the
 * number of conflicts, with either side winning. A seeded random test covers rearrangements made
 * on one side only, and the last two tests look at the conflict record and at DOM handles taken
 * before the merge.
 */
#include "veltest.h"

#include <velbookmarkmerge_p.h>

#include <QDomDocument>

namespace {

// Collections in a short notation: "a" is a bookmark titled a at https://a/,
// "a>z" the same at https://z/, "a#7" one with the id 7, "F[...]" a folder
// (titles starting in upper case), "-" a separator; entries separated by ",".
class Notation
{
public:
    // Reads from offset 0 into a fresh root. An empty text gives a root without children, which
    // the rows use for an empty collection.
    static QDomDocument parse(const QString &text)
    {
        QDomDocument document;
        QDomElement root = document.createElement(QStringLiteral("xbel"));
        document.appendChild(root);
        int at = 0;
        read(text, at, root);
        return document;
    }

    // Writes the children of parent, recursing into folders. Ids are left out, so expected texts
    // carry no "#", and a folder gets its brackets even when empty: "F" parsed and rendered comes
    // back as "F[]". Child elements with other tags, such as a folder's own title, add nothing.
    static QString render(const QDomElement &parent)
    {
        QStringList parts;
        for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            const QString title = e.firstChildElement(QStringLiteral("title")).text();
            if (e.tagName() == QLatin1String("separator")) {
                parts << QStringLiteral("-");
            } else if (e.tagName() == QLatin1String("folder")) {
                parts << title + QLatin1Char('[') + render(e) + QLatin1Char(']');
            } else if (e.tagName() == QLatin1String("bookmark")) {
                const QString host = QUrl(e.attribute(QStringLiteral("href"))).host();
                parts << (host == title ? title : title + QLatin1Char('>') + host);
            }
        }
        return parts.join(QLatin1Char(','));
    }

private:
    // Reads entries into parent until the text ends or a "]" is met, which is left for the caller
    // to step over. The position is shared by reference so that the outer level goes on where the
    // nested one stopped. The parent can be passed by value because a QDomElement is a handle to
    // the same node.
    static void read(const QString &text, int &at, QDomElement parent)
    {
        QDomDocument document = parent.ownerDocument();
        while (at < text.size() && text.at(at) != QLatin1Char(']')) {
            QString word;
            while (at < text.size() && !QStringLiteral(",[]").contains(text.at(at)))
                word += text.at(at++);
            if (word == QLatin1String("-")) {
                parent.appendChild(document.createElement(QStringLiteral("separator")));
            } else if (!word.isEmpty()) {
                // The id is cut off before the title and host are split, or it would end up in the
                // host. "t>a#1" gives the id "1", then the title "t" and the host "a".
                const QString id = word.section(QLatin1Char('#'), 1);
                word = word.section(QLatin1Char('#'), 0, 0);
                const QString title = word.section(QLatin1Char('>'), 0, 0);
                const QString host
                    = word.contains(QLatin1Char('>')) ? word.section(QLatin1Char('>'), 1) : title;
                // Needs a title of at least one character. The case of the first one alone decides
                // between folder and bookmark.
                const bool folder = title.at(0).isUpper();
                QDomElement entry = document.createElement(
                    folder ? QStringLiteral("folder") : QStringLiteral("bookmark"));
                if (!folder)
                    entry.setAttribute(
                        QStringLiteral("href"), QStringLiteral("https://%1/").arg(host));
                if (!id.isEmpty())
                    entry.setAttribute(QStringLiteral("id"), id);
                QDomElement titleElement = document.createElement(QStringLiteral("title"));
                titleElement.appendChild(document.createTextNode(title));
                entry.appendChild(titleElement);
                parent.appendChild(entry);
                // A folder without brackets is simply empty. An opening bracket is consumed only
                // here, so in the notation it may follow only a folder title.
                if (folder && at < text.size() && text.at(at) == QLatin1Char('[')) {
                    ++at;
                    read(text, at, entry);
                    ++at; // the closing bracket
                }
            }
            // Also takes the comma after a closing bracket, where the next round then starts on a
            // new word.
            if (at < text.size() && text.at(at) == QLatin1Char(','))
                ++at;
        }
    }
};

} // namespace

class TestBookmarkMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot with the _data suffix first and then runs the slot of the same name
    // once for each row it added.
    void merge_data();
    void merge();
    void editBeatsRemoval_data();
    void editBeatsRemoval();
    void rearrangedOnOneSide_data();
    void rearrangedOnOneSide();
    void conflictNamesFields();
    void handlesStayValid();
};

void TestBookmarkMerge::merge_data()
{
    // The values of a row are streamed in the order in which the columns are added here, while
    // merge() fetches them by name, so a new column has to be added to the rows at the same
    // position.
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<bool>("oursWins");
    QTest::addColumn<bool>("byId");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("conflicts");

    // Different entries changed on each side: everything survives.
    QTest::newRow("adds at the end") << "a,b"
                                     << "a,b,c"
                                     << "a,b,d" << true << false << "a,b,c,d" << 0;
    QTest::newRow("adds at both ends") << "a"
                                       << "x,a"
                                       << "a,y" << true << false << "x,a,y" << 0;
    QTest::newRow("removed there, added here") << "a,b,c"
                                               << "a,c"
                                               << "a,b,c,d" << true << false << "a,c,d" << 0;
    QTest::newRow("moved there, added here") << "a,F[b]"
                                             << "F[b,a]"
                                             << "a,F[b],c" << true << false << "F[b,a],c" << 0;
    QTest::newRow("reordered there") << "a,b,c"
                                     << "c,a,b"
                                     << "a,b,c,d" << true << false << "c,a,b,d" << 0;
    QTest::newRow("blocks swapped there") << "a,b,c,d"
                                          << "c,d,a,b"
                                          << "a,b,c,d" << true << false << "c,d,a,b" << 0;
    // The block b,c moves behind e on one side while x is put between b and c on the other. The
    // new entry has to travel with its neighbours instead of staying near a.
    QTest::newRow("block moved there, added inside it here")
        << "a,b,c,d,e"
        << "a,d,e,b,c"
        << "a,b,x,c,d,e" << true << false << "a,d,e,b,x,c" << 0;
    // Title and URL are merged as separate fields: t comes from theirs and z from ours, without a
    // conflict.
    QTest::newRow("title there, URL here") << "a"
                                           << "t>a"
                                           << "a>z" << true << false << "t>z" << 0;
    QTest::newRow("folder renamed there, filled here")
        << "F[a,b]"
        << "G[a,b]"
        << "F[a,b,c]" << true << false << "G[a,b,c]" << 0;
    QTest::newRow("folder removed there, untouched here")
        << "F[a],b"
        << "b"
        << "F[a],b,c" << true << false << "b,c" << 0;
    // Each side adds one separator at a different place, and the one from the base is recognised
    // on both sides, so three remain and not four.
    QTest::newRow("separators by position") << "a,-,b"
                                            << "a,-,b,-,c"
                                            << "-,a,-,b" << true << false << "-,a,-,b,-,c" << 0;
    // Equal entries are counted, not treated as one: of two, one was removed, so one is left.
    QTest::newRow("one of two equal entries removed") << "a,a"
                                                      << "a"
                                                      << "a,a,b" << true << false << "a,b" << 0;
    // With an empty base nothing can count as removed, so the entries of both sides are kept.
    QTest::newRow("never read: everything is new") << ""
                                                   << "a,b"
                                                   << "c" << true << false << "a,b,c" << 0;
    // Without an identity the two additions of n are not known to be the same entry, and both
    // stay. The row with ids below expects a single n for the same change.
    QTest::newRow("the same addition on both sides") << "a"
                                                     << "a,n"
                                                     << "a,n" << true << false << "a,n,n" << 0;
    // Both title and URL differ from the base, so only the id 1 ties x to a. The entry b has no id
    // and must still be matched, as it appears once in the result.
    QTest::newRow("identity given: edited past recognition")
        << "a#1,b"
        << "x#1,b"
        << "a#1,b,c" << true << true << "x,b,c" << 0;
    QTest::newRow("identity given: the same addition on both sides")
        << "a#1"
        << "a#1,n#2"
        << "a#1,n#2" << true << true << "a,n" << 0;
    // The same entry changed on both sides: the winner's version is kept.
    QTest::newRow("title on both, ours wins") << "a"
                                              << "t>a"
                                              << "o>a" << true << false << "o>a" << 1;
    QTest::newRow("title on both, theirs wins") << "a"
                                                << "t>a"
                                                << "o>a" << false << false << "t>a" << 1;
    QTest::newRow("removed there, filled here") << "F[a]"
                                                << ""
                                                << "F[a,b]" << true << false << "F[a,b]" << 1;
    // Without editBeatsRemoval the winning side's removal stands, even though the folder gained b
    // on the other side.
    QTest::newRow("filled there, removed here") << "F[a]"
                                                << "F[a,b]"
                                                << "" << true << false << "" << 1;
    // The same change with theirs winning: the folder comes back whole, including a, which nobody
    // edited.
    QTest::newRow("filled there, removed here, theirs wins")
        << "F[a]"
        << "F[a,b]"
        << "" << false << false << "F[a,b]" << 1;
    // Moved into a folder only theirs has, and edited: it comes with the
    // folder, once.
    QTest::newRow("moved and edited there, removed here, theirs wins")
        << "a#1"
        << "N#9[t>a#1]"
        << "" << false << true << "N[t>a]" << 1;
    QTest::newRow("added on both sides, titles differ, theirs wins")
        << ""
        << "t>n#2"
        << "o>n#2" << false << true << "t>n" << 1;
    // The entry is new on both sides but has one id, so it must end up in one place only, the
    // winner's folder F, and not also at the top.
    QTest::newRow("added on both sides into different folders, theirs wins")
        << "F#1"
        << "F#1[n#2]"
        << "F#1,n#2" << false << true << "F[n]" << 1;
    QTest::newRow("moved to different folders") << "a,F,G"
                                                << "F[a],G"
                                                << "F,G[a]" << true << false << "F[],G[a]" << 1;
    // A place changed within a folder does not outweigh a move to another
    // folder, whichever side is later.
    QTest::newRow("reordered here, moved to a folder there, ours wins")
        << "a,b,F"
        << "a,F[b]"
        << "b,a,F" << true << false << "a,F[b]" << 1;
    QTest::newRow("moved to a folder here, reordered there, theirs wins")
        << "a,b,F"
        << "b,a,F"
        << "a,F[b]" << false << false << "a,F[b]" << 1;
    // Taking both moves would put each folder inside the other and cut them off from the root. The
    // winner's move is kept, the other is dropped and counted as a conflict.
    QTest::newRow("folders moved into each other") << "F,G"
                                                   << "G[F]"
                                                   << "F[G]" << true << false << "F[G[]]" << 1;
}

void TestBookmarkMerge::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, theirs);
    QFETCH(QString, ours);
    QFETCH(bool, oursWins);
    QFETCH(bool, byId);
    QFETCH(QString, expected);
    QFETCH(int, conflicts);

    const QDomDocument baseDocument = Notation::parse(base);
    const QDomDocument theirsDocument = Notation::parse(theirs);
    // Not const like the other two: the merge writes its result into this tree.
    QDomDocument oursDocument = Notation::parse(ours);
    VelBookmarkMerge::Options options;
    options.oursWins = oursWins;
    // Without byId the identity option keeps its default, and entries have to be recognised by
    // their content.
    if (byId)
        options.identity = [](const QDomElement &e) { return e.attribute(QStringLiteral("id")); };
    const VelBookmarkMerge::Result result = VelBookmarkMerge::merge(baseDocument.documentElement(),
        theirsDocument.documentElement(), oursDocument.documentElement(), options);
    QCOMPARE(Notation::render(oursDocument.documentElement()), expected);
    QStringList lines;
    for (const VelBookmarkMerge::Conflict &conflict : result.conflicts)
        lines << VelBookmarkMerge::describe(conflict);
    // Checked with a message instead of a plain comparison, so that a wrong count lists the
    // conflicts that were reported.
    QVERIFY2(result.conflicts.size() == conflicts, qPrintable(lines.join(QLatin1Char('\n'))));
    // The base and the other version are only read.
    QCOMPARE(Notation::render(baseDocument.documentElement()),
        Notation::render(Notation::parse(base).documentElement()));
    // Compared with a fresh parse and not with the row's text, because render() drops ids and adds
    // brackets to empty folders.
    QCOMPARE(Notation::render(theirsDocument.documentElement()),
        Notation::render(Notation::parse(theirs).documentElement()));
}

// There is no byId column, as the test always sets an identity. In each row oursWins names the
// side that removed something, so an edit can survive only through editBeatsRemoval.
void TestBookmarkMerge::editBeatsRemoval_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<bool>("oursWins");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("conflicts");

    // The winner of a conflict would take the removal; the edit stays.
    QTest::newRow("edited there, removed here") << "a#1,b#2"
                                                << "t>a#1,b#2"
                                                << "b#2" << true << "t>a,b" << 1;
    QTest::newRow("edited here, removed there") << "a#1,b#2"
                                                << "b#2"
                                                << "o>a#1,b#2" << false << "o>a,b" << 1;
    // A move counts as an edit here: a was only put into F, and that is enough to keep it.
    QTest::newRow("moved there, removed here") << "F#1,a#2"
                                               << "F#1[a#2]"
                                               << "F#1" << true << "F[a]" << 1;
    QTest::newRow("moved here, removed there") << "F#1,a#2"
                                               << "F#1"
                                               << "F#1[a#2]" << false << "F[a]" << 1;
    // A folder kept for what changed in it loses what did not.
    QTest::newRow("folder removed here, filled there") << "F#1[a#2,b#3]"
                                                       << "F#1[a#2,b#3,c#4]"
                                                       << "" << true << "F[c]" << 1;
    // Two conflicts, because two entries that theirs removed are kept: F and the retitled a. In
    // the row above only F was such an entry, since c was not in the base.
    QTest::newRow("folder removed there, an entry edited here")
        << "F#1[a#2,b#3]"
        << ""
        << "F#1[o>a#2,b#3]" << false << "F[o>a]" << 2;
    // Both F and G were removed here and are kept for the sake of c, which makes two conflicts; a
    // and b go.
    QTest::newRow("nested folder removed here, filled there") << "F#1[G#2[a#3],b#4]"
                                                              << "F#1[G#2[a#3,c#5],b#4]"
                                                              << "" << true << "F[G[c]]" << 2;
}

void TestBookmarkMerge::rearrangedOnOneSide_data()
{
    QTest::addColumn<bool>("asSync");
    QTest::newRow("as the collection merges") << false;
    QTest::newRow("as a sync merges") << true;
}

// Whatever one side rearranged (orders, moves between folders) while the
// other changed nothing, the merge gives exactly that side's version: two
// copies that sync must end up alike.
void TestBookmarkMerge::rearrangedOnOneSide()
{
    QFETCH(bool, asSync);
    VelBookmarkMerge::Options options;
    // The sync variant matches by id, keeps edits over removals and sets oursFirst. The outcome
    // has to be the same as with the default options.
    if (asSync) {
        options.identity = [](const QDomElement &e) { return e.attribute(QStringLiteral("id")); };
        options.editBeatsRemoval = true;
        options.oursFirst = true;
    }
    // The fixed seed gives the same arrangements in each run and for both data rows, so a failure
    // can be repeated.
    QRandomGenerator random(7);
    // Bookmarks a to h spread over the top and the folders F and G, which
    // sit at the top.
    auto arrangement = [&random] {
        // Index 0 is the top level, 1 the contents of F and 2 the contents of G.
        QStringList places[3];
        for (int i = 0; i < 8; ++i) {
            QStringList &place = places[random.bounded(3)];
            // bounded() excludes its limit, so size + 1 allows inserting at the end and also works
            // for an empty list. The entries run from "a#1" for i = 0 to "h#8" for i = 7.
            place.insert(random.bounded(place.size() + 1),
                QStringLiteral("%1#%2").arg(QChar(u'a' + i)).arg(i + 1));
        }
        // The folders go in after the bookmarks, when the contents of F and G are complete. Their
        // ids 10 and 11 stay clear of the bookmark ids 1 to 8.
        places[0].insert(random.bounded(places[0].size() + 1),
            QStringLiteral("F#10[%1]").arg(places[1].join(QLatin1Char(','))));
        places[0].insert(random.bounded(places[0].size() + 1),
            QStringLiteral("G#11[%1]").arg(places[2].join(QLatin1Char(','))));
        return places[0].join(QLatin1Char(','));
    };
    for (int round = 0; round < 300; ++round) {
        const QString base = arrangement();
        const QString changed = arrangement();
        // Rendered once through the notation so that the ids in the arrangement do not get in the
        // way of the comparison.
        const QString expected = Notation::render(Notation::parse(changed).documentElement());
        for (const bool theirsChanged : { true, false }) {
            // Only one side differs from the base, so who wins must make no difference; it is
            // drawn at random to show that.
            options.oursWins = random.bounded(2) == 1;
            // Ours starts as the base when theirs holds the change, and as the changed version
            // otherwise; the merge below is given the opposite for theirs.
            QDomDocument ours = Notation::parse(theirsChanged ? base : changed);
            const VelBookmarkMerge::Result result
                = VelBookmarkMerge::merge(Notation::parse(base).documentElement(),
                    Notation::parse(theirsChanged ? changed : base).documentElement(),
                    ours.documentElement(), options);
            // Names the base, the side that changed and its arrangement, which is enough to turn a
            // failing round into a table row. The byte array is kept in a variable because
            // constData() points into it.
            const QByteArray what
                = QStringLiteral("base %1, %2 %3")
                      .arg(base, theirsChanged ? QStringLiteral("theirs") : QStringLiteral("ours"),
                          changed)
                      .toUtf8();
            QVERIFY2(Notation::render(ours.documentElement()) == expected, what.constData());
            QVERIFY2(result.conflicts.isEmpty(), what.constData());
        }
    }
}

// With identities and an edit beating a removal, as a sync merges.
void TestBookmarkMerge::editBeatsRemoval()
{
    QFETCH(QString, base);
    QFETCH(QString, theirs);
    QFETCH(QString, ours);
    QFETCH(bool, oursWins);
    QFETCH(QString, expected);
    QFETCH(int, conflicts);

    QDomDocument oursDocument = Notation::parse(ours);
    VelBookmarkMerge::Options options;
    options.oursWins = oursWins;
    // This is the option under test: with it the removal loses even when oursWins favours the side
    // that removed.
    options.editBeatsRemoval = true;
    options.identity = [](const QDomElement &e) { return e.attribute(QStringLiteral("id")); };
    const VelBookmarkMerge::Result result
        = VelBookmarkMerge::merge(Notation::parse(base).documentElement(),
            Notation::parse(theirs).documentElement(), oursDocument.documentElement(), options);
    QCOMPARE(Notation::render(oursDocument.documentElement()), expected);
    QStringList lines;
    for (const VelBookmarkMerge::Conflict &conflict : result.conflicts) {
        lines << VelBookmarkMerge::describe(conflict);
        QVERIFY(conflict.kind == VelBookmarkMerge::Conflict::RemovedByOurs
            || conflict.kind == VelBookmarkMerge::Conflict::RemovedByTheirs);
        // The version kept is that of the side which did not remove. When ours removed a and
        // theirs retitled it, oursKept is false although oursWins is true.
        QVERIFY(
            conflict.oursKept == (conflict.kind == VelBookmarkMerge::Conflict::RemovedByTheirs));
    }
    QVERIFY2(result.conflicts.size() == conflicts, qPrintable(lines.join(QLatin1Char('\n'))));
}

// A conflict says which entry it is and which of its fields clashed, so
// that a caller can name the values that lost.
void TestBookmarkMerge::conflictNamesFields()
{
    // Entry 1 gets a new title and a new URL on both sides. Entry 2 is retitled by theirs alone,
    // so it must be taken over as "u>b" without a conflict.
    QDomDocument ours = Notation::parse(QStringLiteral("o>y#1,b#2"));
    VelBookmarkMerge::Options options;
    options.identity = [](const QDomElement &e) { return e.attribute(QStringLiteral("id")); };
    const VelBookmarkMerge::Result result
        = VelBookmarkMerge::merge(Notation::parse(QStringLiteral("a#1,b#2")).documentElement(),
            Notation::parse(QStringLiteral("t>z#1,u>b#2")).documentElement(),
            ours.documentElement(), options);
    QCOMPARE(Notation::render(ours.documentElement()), QStringLiteral("o>y,u>b"));
    // Clashes are gathered per entry: two fields of entry 1 differ, yet there is one conflict that
    // lists both.
    QCOMPARE(result.conflicts.size(), 1);
    const VelBookmarkMerge::Conflict &conflict = result.conflicts.first();
    QCOMPARE(conflict.kind, VelBookmarkMerge::Conflict::BothChanged);
    QCOMPARE(conflict.identity, QStringLiteral("1"));
    // An attribute is named with a leading "@", a child element by its plain tag. The order of the
    // list is part of the comparison.
    QCOMPARE(conflict.fields, QStringList({ QStringLiteral("@href"), QStringLiteral("title") }));
    // oursWins was not set above, so this also relies on ours winning by default.
    QVERIFY(conflict.oursKept);
}

void TestBookmarkMerge::handlesStayValid()
{
    // A caller's handle into ours still names its entry after the merge.
    const QDomDocument base = Notation::parse(QStringLiteral("a,F[b]"));
    const QDomDocument theirs = Notation::parse(QStringLiteral("F[b,a]"));
    QDomDocument ours = Notation::parse(QStringLiteral("a>o,F[b],c"));
    // Both handles are taken before the merge; the checks below use them without looking the
    // entries up again.
    const QDomElement a = ours.documentElement().firstChildElement();
    const QDomElement c = ours.documentElement().lastChildElement();
    const VelBookmarkMerge::Result result = VelBookmarkMerge::merge(
        base.documentElement(), theirs.documentElement(), ours.documentElement());
    // The move of a into F comes from theirs and its new URL from ours. They touch different
    // things, so no conflict is expected.
    QCOMPARE(Notation::render(ours.documentElement()), QStringLiteral("F[b,a>o],c"));
    QCOMPARE(result.conflicts.size(), 0);
    // The first child element of a folder is its title, so this reads the name of the folder that
    // now holds a. It would fail if the merge had put a copy into F and left the caller's node
    // elsewhere.
    QCOMPARE(a.parentNode().toElement().firstChildElement().text(), QStringLiteral("F"));
    // Node equality means the same node, not equal content: c must still hang directly under the
    // root of ours.
    QCOMPARE(c.parentNode(), QDomNode(ours.documentElement()));

    // A conflict names the entry as a user knows it.
    QDomDocument mine = Notation::parse(QStringLiteral("o>a"));
    const VelBookmarkMerge::Result clash
        = VelBookmarkMerge::merge(Notation::parse(QStringLiteral("a")).documentElement(),
            Notation::parse(QStringLiteral("t>a")).documentElement(), mine.documentElement());
    QCOMPARE(clash.conflicts.size(), 1);
    // The text carries the title of the version that was kept, "o", and not "a" from the base or
    // "t" from theirs. It is compared literally, so a change to the wording in describe() has to
    // be made here too.
    QCOMPARE(VelBookmarkMerge::describe(clash.conflicts.first()),
        QStringLiteral("bookmark \"o\" <https://a/> was changed by both programs; this "
                       "program's version is kept"));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
VELTEST_MAIN(TestBookmarkMerge)

#include "tst_bookmarkmerge.moc"
