// The server file's format and the merge of one sync, without a server.

#include "velsynclocal_p.h"
#include "velsyncround_p.h"
#include "velsynctree_p.h"

#include "syncnotation.h"

#include <veltest.h>

#include <QFile>

namespace {

// Reads a tree that the test itself supplies. Bad input here is a mistake in the test, so qFatal()
// ends the whole program instead of failing one row; QVERIFY could not be used in a function that
// returns a value.
VelSyncTree parse(const QByteArray &bytes)
{
    VelSyncTree tree;
    QString reason;
    if (VelSyncFormat::read(bytes, &tree, &reason) != VelSyncFormat::ReadStatus::Ok)
        qFatal("test tree does not parse: %s", qPrintable(reason));
    return tree;
}

} // namespace

// Qt Test runs each slot here as a test, and one with a partner ending in _data once per row of
// that partner. The first tests cover reading and writing the server's file, the later ones
// VelSyncRound, which changes a collection's document in place and returns the new server file
// with the next state.
class SyncMergeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleRoundTrip();
    void read_data();
    void read();
    void textRoundTrip();
    void merge_data();
    void merge();
    void localFieldsStay();
    void tentativeIds_data();
    void tentativeIds();
};

// A file the extension wrote comes back byte for byte.
void SyncMergeTest::sampleRoundTrip()
{
    QFile file(VelTest::samplePath(QStringLiteral("xbel/dwvisser-floccus-bookmarks.xbel")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    VelSyncTree tree;
    QString reason;
    QCOMPARE(VelSyncFormat::read(bytes, &tree, &reason), VelSyncFormat::ReadStatus::Ok);
    QCOMPARE(tree.highestId, qint64(1109));
    // The title has a character outside ASCII, so this also checks the decoding of UTF-8.
    QCOMPARE(
        tree.entries.value(QStringLiteral("719")).title, QStringLiteral("Wireshark · Go deep."));
    QCOMPARE(VelSyncFormat::write(tree), bytes);
}

// For the ids row: 5 is declared, so b, which has no id, gets 6. c repeats the 3 that a already
// uses and gets 7, d has an id that is not a number and gets 8, and 8 is then written as the
// highest. The row after it declares no highest id, so the 2 in use is written.
void SyncMergeTest::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Passed as an int, so the enum needs no registration as a metatype.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("written"); // what writing it back gives, after the header

    // Only the rows that read successfully start with this; the others hold their whole input.
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xbel version=\"1.0\">\n";
    // The spaces before the brace are part of the case: the file must be recognised as encrypted
    // in spite of them.
    QTest::newRow("encrypted") << QByteArray("  {\"ciphertext\":\"abc\",\"salt\":\"x\"}")
                               << int(VelSyncFormat::ReadStatus::Encrypted) << QString();
    // Not well formed, unlike the next row, which is proper XML with the wrong root element.
    QTest::newRow("not xml") << QByteArray("<xbel><folder>")
                             << int(VelSyncFormat::ReadStatus::NotXbel) << QString();
    QTest::newRow("other xml") << QByteArray("<html/>") << int(VelSyncFormat::ReadStatus::NotXbel)
                               << QString();
    QTest::newRow("empty file") << QByteArray() << int(VelSyncFormat::ReadStatus::NotXbel)
                                << QString();
    // Entries without a usable id get ids above the highest, declared or used.
    QTest::newRow("ids missing or taken")
        << head
            + "<!--- highestId :5: for Floccus bookmark sync browser extension -->\n"
              "<bookmark href=\"https://a/\" id=\"3\"><title>a</title></bookmark>"
              "<bookmark href=\"https://b/\"><title>b</title></bookmark>"
              "<bookmark href=\"https://c/\" id=\"3\"><title>c</title></bookmark>"
              "<bookmark href=\"https://d/\" id=\"x\"><title>d</title></bookmark></xbel>"
        << int(VelSyncFormat::ReadStatus::Ok)
        << QStringLiteral(
               "<!--- highestId :8: for Floccus bookmark sync browser extension -->\n\n"
               "<bookmark href=\"https://a/\" id=\"3\">\n  <title>a</title>\n</bookmark>\n"
               "<bookmark href=\"https://b/\" id=\"6\">\n  <title>b</title>\n</bookmark>\n"
               "<bookmark href=\"https://c/\" id=\"7\">\n  <title>c</title>\n</bookmark>\n"
               "<bookmark href=\"https://d/\" id=\"8\">\n  <title>d</title>\n</bookmark>\n"
               "</xbel>");
    // What the library does not know stays, written where the entry is.
    QTest::newRow("unknown parts kept")
        << head
            + "<folder id=\"1\" color=\"red\"><title>f</title><desc>words</desc>"
              "<bookmark href=\"https://a/\" id=\"2\"><title>a</title><info><x y=\"1\"/></info>"
              "</bookmark></folder></xbel>"
        << int(VelSyncFormat::ReadStatus::Ok)
        << QStringLiteral(
               "<!--- highestId :2: for Floccus bookmark sync browser extension -->\n\n"
               "<folder id=\"1\" color=\"red\">\n  <title>f</title>\n  <desc>words</desc>\n"
               "  <bookmark href=\"https://a/\" id=\"2\">\n    <title>a</title>\n"
               "    <info><x y=\"1\"/></info>\n  </bookmark>\n</folder>\n</xbel>");
}

void SyncMergeTest::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QFETCH(QString, written);
    VelSyncTree tree;
    QString reason;
    QCOMPARE(int(VelSyncFormat::read(bytes, &tree, &reason)), status);
    // A reason must be given for every status but Ok, and none for Ok.
    QCOMPARE(reason.isEmpty(), status == int(VelSyncFormat::ReadStatus::Ok));
    if (status != int(VelSyncFormat::ReadStatus::Ok))
        return;
    const QString out = QString::fromUtf8(VelSyncFormat::write(tree));
    // Leaves out the first three lines, which are the same for each file, so the expected text
    // begins at the highestId comment.
    QCOMPARE(out.section(QLatin1Char('\n'), 3), written);
}

// Characters XML reserves, in titles and links, survive a write and a read.
void SyncMergeTest::textRoundTrip()
{
    VelSyncTree tree;
    VelSyncEntry entry;
    entry.parent = VelSyncTree::rootId();
    // Covers the ampersand, both kinds of quotes, both angle brackets and a line break, which must
    // not turn into a space.
    entry.title = QStringLiteral("Tom & Jerry's <\"best\"> >\nsecond line");
    // The link is written as an attribute, where an unescaped quote would end the value early.
    entry.href = QStringLiteral("https://x/?a=1&b='2'\"");
    tree.entries.insert(QStringLiteral("1"), entry);
    // The tree holds the relation twice, as the entry's parent and in the parent's list of
    // children. A tree built by hand must set both.
    tree.entries[VelSyncTree::rootId()].children.append(QStringLiteral("1"));
    VelSyncTree back;
    QString reason;
    QCOMPARE(VelSyncFormat::read(VelSyncFormat::write(tree), &back, &reason),
        VelSyncFormat::ReadStatus::Ok);
    QCOMPARE(back.entries.value(QStringLiteral("1")).title, entry.title);
    QCOMPARE(back.entries.value(QStringLiteral("1")).href, entry.href);
}

// Entries are matched by key, so "x@a" is entry a renamed to x, with its link still at host a.
// Results are rendered without keys and show a host only where it differs from the title, which
// makes this entry "x^a".
void SyncMergeTest::merge_data()
{
    QTest::addColumn<QString>("base"); // "-" for no base: a first sync
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("localIsLater");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<int>("conflicts");

    QTest::newRow("added here") << "a b"
                                << "a b c"
                                << "a b" << true << "a b c" << 0;
    QTest::newRow("removed there") << "a b c"
                                   << "a b c"
                                   << "a c" << true << "a c" << 0;
    // Title and link are merged separately, so changes to different fields combine without a
    // conflict.
    QTest::newRow("renamed here, link edited there") << "a"
                                                     << "x@a"
                                                     << "a^z" << true << "x^z" << 0;
    // Equal changes are no conflict, whichever side is later.
    QTest::newRow("same rename on both") << "a b"
                                         << "x@a b"
                                         << "x@a b" << false << "x^a b" << 0;
    // Both sides changed the same field to different values: the later side's title is kept, and
    // one conflict is counted.
    QTest::newRow("clash, this side later") << "a"
                                            << "x@a"
                                            << "y@a" << true << "x^a" << 1;
    QTest::newRow("clash, server later") << "a"
                                         << "x@a"
                                         << "y@a" << false << "y^a" << 1;
    // An edit wins over a removal even though the removing side is later. The next row is the same
    // case with the sides exchanged.
    QTest::newRow("edited here, removed there") << "a b"
                                                << "x@a b"
                                                << "b" << false << "x^a b" << 1;
    QTest::newRow("removed here, edited there") << "a b"
                                                << "b"
                                                << "a^z b" << true << "a^z b" << 1;
    // The folder returns because b was added to it, but a, unchanged on the server, stays removed.
    QTest::newRow("folder removed here, filled there") << "F{a}"
                                                       << ""
                                                       << "F{a b}" << true << "F{b}" << 1;
    // Two moves of different entries into the same folder both count, without a conflict.
    QTest::newRow("moved into a folder on each side") << "F{} a b"
                                                      << "F{a} b"
                                                      << "F{b} a" << true << "F{a b}" << 0;
    // The later side cannot put them into each other either.
    QTest::newRow("folders moved into each other") << "F{} G{}"
                                                   << "F{G{}}"
                                                   << "G{F{}}" << false << "F{G{}}" << 1;
    // The new order comes from here, and d keeps its place right after c, the entry it followed on
    // the server.
    QTest::newRow("reordered here, added there") << "a b c"
                                                 << "c a b"
                                                 << "a b c d" << true << "c d a b" << 0;
    // The place is merged apart from the title, so the move and the rename both hold.
    QTest::newRow("moved there, edited here") << "F{} a"
                                              << "F{} x@a"
                                              << "F{a}" << true << "F{x^a}" << 0;
    QTest::newRow("folders untouched beside changes")
        << "F{G{a} b} H{c} d"
        << "F{G{a} b} H{c} x@d"
        << "F{G{a} b} H{c e} d" << true << "F{G{a} b} H{c e} x^d" << 0;
    // The keys n1 and n2 give the two entries different ids. With equal title and link they still
    // become one.
    QTest::newRow("same added on both") << "a"
                                        << "a n@n1^n"
                                        << "a n@n2^n" << true << "a n" << 0;
    // Without a base nothing counts as removed. Entries found on both sides are joined by their
    // content, and the rest of each side is kept.
    QTest::newRow("first sync, both full") << "-"
                                           << "a b F{c}"
                                           << "b F{c d} e" << true << "a b F{c d} e" << 0;
    // An entry pairs with one partner at most: one local a matches the server's, and the second
    // stays as an entry of its own.
    QTest::newRow("first sync, duplicates kept once each") << "-"
                                                           << "a a@a2^a"
                                                           << "a" << true << "a a" << 0;
    // An empty side in a first sync means nothing there yet, not that everything was deleted; the
    // next row checks the other direction.
    QTest::newRow("first sync, server empty") << "-"
                                              << "a F{b}"
                                              << "" << true << "a F{b}" << 0;
    QTest::newRow("first sync, collection empty") << "-"
                                                  << ""
                                                  << "a F{b}" << true << "a F{b}" << 0;
}

// Both the collection and the server's file become the merged tree.
void SyncMergeTest::merge()
{
    QFETCH(QString, base);
    QFETCH(QString, local);
    QFETCH(QString, remote);
    QFETCH(bool, localIsLater);
    QFETCH(QString, merged);
    QFETCH(int, conflicts);

    // One object serves all trees of a row, since it numbers keys in the order it meets them. A
    // second one could give the same key another id.
    Notation notation;
    VelSyncState state;
    // For "-" the state stays empty, with neither a base nor any pair of ids, as before a first
    // sync.
    if (base != QLatin1String("-")) {
        state.base = notation.serverFile(base);
        const VelSyncTree baseTree = parse(state.base);
        for (auto it = baseTree.entries.constBegin(); it != baseTree.entries.constEnd(); ++it) {
            // Pairs the ids the way LocalIds writes them: server id 1 belongs to local id s1. The
            // root is left out because it carries no id in the file.
            if (it.key() != VelSyncTree::rootId())
                state.localIdOf.insert(it.key(), QLatin1Char('s') + it.key());
        }
    }
    QDomDocument document = VelTest::parseXml(notation.xbel(local, Notation::LocalIds));
    const VelSyncTree remoteTree = parse(notation.serverFile(remote));

    // The round edits the document it is given, so the checks below read the same document again.
    const VelSyncRound round
        = VelSyncRound::run(document.documentElement(), state, remoteTree, localIsLater);
    // The expected tree must appear in three places: the merge result, the new server file read
    // back, and the collection.
    QCOMPARE(Notation::render(round.result.merged), merged);
    QCOMPARE(Notation::render(parse(round.serverFile)), merged);
    QCOMPARE(Notation::render(VelSyncLocal(document.documentElement()).tree()), merged);
    QCOMPARE(round.result.conflicts, conflicts);
    QCOMPARE(round.result.conflictLog.size(), conflicts);
    // The server's file counts as changed exactly when the merged tree looks different from what
    // the server had.
    QCOMPARE(round.result.remoteChanged, merged != Notation::render(remoteTree));

    // A second round with the new state finds nothing to do.
    VelSyncState next = round.state;
    // Stands for a successful write: the file just produced becomes the base, and ids given to new
    // entries are no longer tentative.
    next.base = round.serverFile;
    next.tentative.clear();
    const VelSyncRound again
        = VelSyncRound::run(document.documentElement(), next, parse(round.serverFile), true);
    QVERIFY(!again.result.localChanged);
    QVERIFY(!again.result.remoteChanged);
    QVERIFY(!again.collectionChanged);
}

// What the server's file cannot carry stays in the collection through
// renames and moves from the server: descriptions, metadata, attributes,
// and separators after the entry they followed.
void SyncMergeTest::localFieldsStay()
{
    QDomDocument document = VelTest::parseXml(QStringLiteral(
        "<xbel><bookmark href=\"https://a/\" id=\"s1\" added=\"2020-01-01\"><title>a</title>"
        "<desc>kept</desc><info><metadata owner=\"http://www.kde.org\"><keyword>k</keyword>"
        "</metadata></info></bookmark><separator/>"
        "<bookmark href=\"https://b/\" id=\"s2\"><title>b</title></bookmark></xbel>"));
    VelSyncState state;
    state.base
        = "<xbel version=\"1.0\"><bookmark href=\"https://a/\" id=\"1\"><title>a</title>"
          "</bookmark><bookmark href=\"https://b/\" id=\"2\"><title>b</title></bookmark></xbel>";
    state.localIdOf = { { QStringLiteral("1"), QStringLiteral("s1") },
        { QStringLiteral("2"), QStringLiteral("s2") } };
    // The server has swapped the two entries and renamed a, so both a move and a rename reach the
    // collection.
    const VelSyncTree remote = parse(
        "<xbel version=\"1.0\"><bookmark href=\"https://b/\" id=\"2\"><title>b</title></bookmark>"
        "<bookmark href=\"https://a/\" id=\"1\"><title>renamed</title></bookmark></xbel>");
    // The returned round is not needed, as the changes are made in the document itself.
    VelSyncRound::run(document.documentElement(), state, remote, false);
    const QDomElement root = document.documentElement();
    // b now comes first, as on the server.
    QCOMPARE(root.firstChildElement().attribute(QStringLiteral("id")), QStringLiteral("s2"));
    const QDomElement a = root.firstChildElement().nextSiblingElement();
    QCOMPARE(a.attribute(QStringLiteral("id")), QStringLiteral("s1"));
    QCOMPARE(a.firstChildElement(QStringLiteral("title")).text(), QStringLiteral("renamed"));
    QCOMPARE(a.attribute(QStringLiteral("added")), QStringLiteral("2020-01-01"));
    QCOMPARE(a.firstChildElement(QStringLiteral("desc")).text(), QStringLiteral("kept"));
    // text() joins the text of all nested elements, so k is found through the metadata and its
    // keyword.
    QCOMPARE(a.firstChildElement(QStringLiteral("info")).text(), QStringLiteral("k"));
    // The separator stood between a and b. It has moved along with a and now ends the collection.
    QCOMPARE(a.nextSiblingElement().tagName(), QStringLiteral("separator"));
}

void SyncMergeTest::tentativeIds_data()
{
    // Fills both the title and the host of entry 2, so "n" equals the local entry in both and "w"
    // in neither.
    QTest::addColumn<QString>("remoteTwo"); // the title of the server's entry 2
    QTest::addColumn<QString>("merged");

    // The write that would have given "n" the id 2 failed; another writer
    // gave 2 to "w" meanwhile: both stay.
    QTest::newRow("id taken by another writer") << "w"
                                                << "a n w";
    // The write did reach the server, only its answer was lost.
    QTest::newRow("write arrived") << "n"
                                   << "a n";
}

// A server id this side gave to a new entry counts as that entry only once a
// write of the server's file succeeded.
void SyncMergeTest::tentativeIds()
{
    QFETCH(QString, remoteTwo);
    QFETCH(QString, merged);
    QDomDocument document = VelTest::parseXml(QStringLiteral(
        "<xbel><bookmark href=\"https://a/\" id=\"s1\"><title>a</title></bookmark>"
        "<bookmark href=\"https://n/\" id=\"s2\"><title>n</title></bookmark></xbel>"));
    // This is the state after a write without a confirmed success: the base still has only entry
    // 1, while the pair of 2 and s2 is already noted and marked as tentative.
    VelSyncState state;
    state.base = "<xbel version=\"1.0\"><bookmark href=\"https://a/\" id=\"1\"><title>a</title>"
                 "</bookmark></xbel>";
    state.localIdOf = { { QStringLiteral("1"), QStringLiteral("s1") },
        { QStringLiteral("2"), QStringLiteral("s2") } };
    // Without this mark, the server's entry 2 would count as the local n, and w could not be told
    // from a rename of it.
    state.tentative = { QStringLiteral("2") };
    const VelSyncTree remote = parse(QStringLiteral(
        "<xbel version=\"1.0\"><bookmark href=\"https://a/\" id=\"1\"><title>a</title></bookmark>"
        "<bookmark href=\"https://%1/\" id=\"2\"><title>%1</title></bookmark></xbel>")
                                         .arg(remoteTwo)
                                         .toUtf8());
    const VelSyncRound round = VelSyncRound::run(document.documentElement(), state, remote, true);
    // For "w" the local n remains beside the server's entry; for "n" the two are one and no
    // duplicate appears.
    QCOMPARE(Notation::render(round.result.merged), merged);
    QCOMPARE(Notation::render(VelSyncLocal(document.documentElement()).tree()), merged);
    // Neither outcome is a conflict, since no entry was changed in two ways.
    QCOMPARE(round.result.conflicts, 0);
}

// The moc file included below is needed because the Q_OBJECT class is declared in this source
// file, not in a header.
VELTEST_MAIN(SyncMergeTest)

#include "tst_syncmerge.moc"
