/*
 * Shared machinery of the fuzz targets: it sets up a private environment, writes inputs to scratch
 * files, runs them through importers, exporters and the XML reader and writer, and compares what
 * comes out. The checks rest on two kinds of summary: EventCounts, for entries announced by an
 * importer or stored in a tree, and Census, for the whole content of a document. Every mismatch
 * goes through fail(), which either aborts or tells a handler and returns. Targets enter
 * themselves in a list as their registration objects are constructed. The scratch directory, the
 * nesting limit and the tuning of the parallel reader are shared by the whole process, so code
 * that changes one of the last two puts it back afterwards.
 */
#include "velfuzz.h"

#include <velbookmark.h>
#include <velbookmarkdombuilder.h>
#include <velbookmarkgroup.h>
#include <velbookmarkgrouptraverser.h>
#include <velbookmarkimporterbase.h>
#include <veliebookmarkexporterimpl.h>
#include <veliebookmarkimporterimpl.h>
#include <velmozillabookmarkimporterimpl.h>
#include <velnsbookmarkexporterimpl.h>
#include <veloperabookmarkexporterimpl.h>
#include <veloperabookmarkimporterimpl.h>
#include <veltest.h>
#include <velxmlguard_p.h>
#include <velxmlparallel_p.h>
#include <velxmlwriter_p.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// Empty until scratchDir() is first called, then fixed for the life of the process.
QString scratch;
// While this is null, fail() aborts. Once it is set, fail() returns and the check that called it
// goes on.
VelFuzz::FailureHandler failureHandler = nullptr;

QList<QPair<QString, VelFuzz::Target>> &targets()
{
    // A local static is built on the first call. Registrations may run during static
    // initialization, before a global list in this file would be sure to exist.
    static QList<QPair<QString, VelFuzz::Target>> list;
    return list;
}

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Drops every other message. A fatal one still has to end the process, so that the run counts
    // as a crash.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "fatal: %s\n", qPrintable(message));
        std::abort();
    }
}

// The elements below top, in all and by tag name.
int countElements(const QDomNode &top, const QString &tagName = QString())
{
    // A null tagName counts every element. The top node itself is not counted.
    int count = 0;
    VelFuzz::forEachElement(top, [&](const QDomElement &element) {
        if (tagName.isNull() || element.tagName() == tagName)
            ++count;
    });
    return count;
}

// A tally of entries, filled either from importer signals or from the elements of a tree, so that
// the two can be compared.
struct EventCounts
{
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;

    bool operator==(const EventCounts &other) const
    {
        return bookmarks == other.bookmarks && folders == other.folders
            && separators == other.separators;
    }
    QString toString() const
    {
        return QStringLiteral("%1 bookmarks, %2 folders, %3 separators")
            .arg(bookmarks)
            .arg(folders)
            .arg(separators);
    }
};

// The entries below top, as events would announce them.
EventCounts storedEntries(const QDomElement &top)
{
    // Counts at every depth, but leaves out top itself: the root of a collection is no entry.
    EventCounts counts;
    counts.bookmarks = countElements(top, QStringLiteral("bookmark"));
    counts.folders = countElements(top, QStringLiteral("folder"));
    counts.separators = countElements(top, QStringLiteral("separator"));
    return counts;
}

// Counts into counts the events importer emits while counter lives.
void connectCounter(VelBookmarkImporterBase &importer, QObject *counter, EventCounts &counts)
{
    // The lambdas hold a reference to counts, and the connections end with counter. So counts has
    // to outlive counter, or a later parse would write to a dead object.
    QObject::connect(&importer, &VelBookmarkImporterBase::newBookmark, counter,
        [&counts](const QString &, const QString &, const QString &) { ++counts.bookmarks; });
    QObject::connect(&importer, &VelBookmarkImporterBase::newFolder, counter,
        [&counts](const QString &, bool, const QString &) { ++counts.folders; });
    QObject::connect(&importer, &VelBookmarkImporterBase::newSeparator, counter,
        [&counts] { ++counts.separators; });
}

// Counts the events of one parse.
EventCounts countEvents(VelBookmarkImporterBase &importer, const QString &path)
{
    // Declared before counter, and therefore destroyed after it. The importer may be used again
    // without reaching these counts.
    EventCounts counts;
    importer.setFileName(path);
    QObject counter;
    connectCounter(importer, &counter, counts);
    importer.parse();
    return counts;
}

void expectCounts(const char *what, const EventCounts &expected, const EventCounts &got)
{
    if (!(got == expected))
        VelFuzz::fail(what,
            expected.toString() + QStringLiteral(" expected, ") + got.toString()
                + QStringLiteral(" found"));
}

// Reads the properties of each entry it is led to, to bring out crashes in the getters, and
// watches how deep the folders go. It checks none of the values read.
class Walker : public VelBookmarkGroupTraverser
{
public:
    void visit(const VelBookmark &bookmark) override { touch(bookmark); }
    void visitEnter(const VelBookmarkGroup &group) override
    {
        touch(group);
        sink += group.isOpen() ? 1 : 0;
        sink += group.isToolbarGroup() ? 1 : 0;
        // The depth counts from the walked group and is raised before the test: with a limit of
        // 10, the eleventh folder inside another fails. visitLeave() lowers it again, so siblings
        // do not add up.
        if (++depth > VelXmlGuard::nestingLimit())
            VelFuzz::fail("folders nested deeper than the library's limit");
    }
    void visitLeave(const VelBookmarkGroup &) override { --depth; }

    void touch(const VelBookmark &bookmark)
    {
        sink += bookmark.text().size() + bookmark.fullText().size();
        sink += bookmark.description().size() + bookmark.icon().size();
        sink += bookmark.mimeType().size();
        sink += bookmark.url().toString().size();
        sink += bookmark.showInToolbar() ? 1 : 0;
        // Addresses cost the depth times the siblings; a few are enough.
        if (++visited < 64) {
            // The counter is raised before it is compared, so 63 entries get this far, the walked
            // group being the first. The results go back into the static address helpers, which
            // work on the text alone.
            const QString address = bookmark.address();
            sink += VelBookmark::positionInParent(address);
            sink += VelBookmark::parentAddress(address).size();
            sink += VelBookmark::nextAddress(address).size();
            sink += VelBookmark::previousAddress(address).size();
        }
    }

    int depth = 0;
    int visited = 0;
    // Adds up what the getters return so that the calls have a use; the sum itself means nothing.
    qsizetype sink = 0;
};

} // namespace

namespace VelFuzz {

void initialize(int *argc, char ***argv)
{
    // Further calls do nothing: the environment is set up and the application object made only
    // once.
    static bool done = false;
    if (done)
        return;
    done = true;

    // The test helper's private home, on tmpfs when there is one; it is
    // removed at exit. Scratch files go below it.
    if (QDir(QStringLiteral("/dev/shm")).exists())
        qputenv("TMPDIR", "/dev/shm");
    // Comes after TMPDIR is set, so that the private home can be made there, and before anything
    // asks for the home directory.
    VelTest::isolateHome();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    if (!qEnvironmentVariableIsSet("VEL_FUZZ_VERBOSE"))
        qInstallMessageHandler(quietHandler);

    // Lives until the process ends: libFuzzer never returns to main. Not a
    // QApplication: with one, a failure may open a modal message box, which
    // would stop the run.
    new QCoreApplication(*argc, *argv);
}

QString scratchDir()
{
    // The replaying test has its private home from the test helper.
    if (scratch.isEmpty()) {
        // Taken from the home directory at the first call, so the home must be isolated by then. A
        // later change of it has no effect.
        scratch = QDir::homePath() + QStringLiteral("/scratch");
        QDir().mkpath(scratch);
    }
    return scratch;
}

QString writeScratchFile(const QString &relativePath, const uint8_t *data, size_t size)
{
    const QString path = scratchDir() + QLatin1Char('/') + relativePath;
    // The relative path may name directories of its own, as in "Favorites/Links/Some page.url".
    // QFile would not create them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        fail("cannot write the scratch file", path);
    // The file is closed as the function returns, so the caller finds all the bytes on disk.
    // Truncating on opening keeps the tail of a longer, earlier input out of it.
    return path;
}

// Gives body the input twice: as it is, and in front of a deeply nested collection, so that the
// bytes act as its prolog. A third check then looks for expanded entities without calling body.
void runAlsoAsProlog(const uint8_t *data, size_t size, void (*body)(const QByteArray &input))
{
    const QByteArray input = bytes(data, size);
    body(input);

    // Built once and shared by all inputs. It nests one folder more than the lowered limit allows:
    // with a limit of 10, eleven folders around one bookmark.
    static const QByteArray deep = []() -> QByteArray {
        const int levels = loweredNestingLimit + 1;
        return "<xbel>" + QByteArray("<folder><title>f</title>").repeated(levels)
            + "<bookmark href=\"http://deep/\"><title>d</title></bookmark>"
            + QByteArray("</folder>").repeated(levels) + "</xbel>\n";
    }();
    // The limit holds for the whole process. It is put back after the call, or the check below and
    // all later inputs would be read under the lowered one.
    const int limit = VelXmlGuard::nestingLimit();
    VelXmlGuard::setNestingLimit(loweredNestingLimit);
    body(input + deep);
    VelXmlGuard::setNestingLimit(limit);

    // Entities declared in the prolog are never expanded: without an
    // expansion no document has more folders than its bytes open.
    const QByteArray shallow = input + "<xbel>&e;&e;<folder/></xbel>\n";
    QDomDocument document;
    VelXmlGuard::setContent(document, shallow);
    const int folders = countElements(document, QStringLiteral("folder"));
    // An upper bound, since the text may also stand in a comment or a declaration; only a surplus
    // of folders is a failure. If the input declares e as "<folder/>", the bytes hold two
    // openings, one in the declaration and one at the end. Expanding both references would give
    // three folders.
    const int opened = shallow.count("<folder");
    if (folders > opened)
        fail("an entity declaration was expanded:",
            QStringLiteral("%1 folders from %2 in the bytes").arg(folders).arg(opened));
}

void setFailureHandler(FailureHandler handler)
{
    // A null handler brings back the abort.
    failureHandler = handler;
}

TargetRegistration::TargetRegistration(const char *name, Target target)
{
    targets().append(qMakePair(QString::fromLatin1(name), target));
}

QList<QPair<QString, Target>> registeredTargets()
{
    // Returns a copy, so a caller can go through it without being touched by later registrations.
    return targets();
}

// Returns when a handler is set. A caller that cannot go on after a failure must return by itself.
void fail(const char *what, const QString &detail)
{
    if (failureHandler) {
        failureHandler(QString::fromLatin1(what) + QLatin1Char(' ') + detail);
        return;
    }
    std::fprintf(stderr, "velfuzz: %s %s\n", what, qPrintable(detail));
    // abort() need not flush open streams, and the message should not be lost.
    std::fflush(stderr);
    std::abort();
}

void forEachElement(const QDomNode &top, const std::function<void(const QDomElement &)> &visit)
{
    // Nodes that are not elements are passed over, yet their children are still looked at.
    forEachNode(top, [&visit](const QDomNode &node) {
        if (node.isElement())
            visit(node.toElement());
    });
}

void forEachNode(const QDomNode &top, const std::function<void(const QDomNode &)> &visit)
{
    // Iterative: documents may be nested up to the library's limit.
    QDomNode node = top.firstChild();
    // Visits in document order, parents before children, without top itself. For a top holding A,
    // with a child B, and then C, the order is A, B, C. The visitor must not detach the node it is
    // given: the next step starts from its links.
    while (!node.isNull()) {
        visit(node);
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Stopping at top keeps the walk
        // inside the subtree even when top has siblings of its own.
        while (!node.isNull() && node != top && node.nextSibling().isNull())
            node = node.parentNode();
        if (node.isNull() || node == top)
            break;
        node = node.nextSibling();
    }
}

void walk(const VelBookmarkGroup &group)
{
    Walker walker;
    // The group is touched here directly, so that its own properties are read even when it has no
    // entries.
    walker.touch(group);
    walker.traverse(group);
}

Census::Census(const QDomDocument &document)
{
    // Everything is gathered in document order, so two documents with the same entries in another
    // order differ in texts.
    forEachElement(document, [this](const QDomElement &element) {
        ++elements;
        const QString tag = element.tagName();
        bookmarks += tag == QLatin1String("bookmark");
        folders += tag == QLatin1String("folder");
        separators += tag == QLatin1String("separator");
        // Attributes in name order: a DOM keeps them in no order.
        const QDomNamedNodeMap attributes = element.attributes();
        QStringList values;
        for (int a = 0; a < attributes.size(); ++a)
            values.append(
                attributes.item(a).nodeName() + QLatin1Char('=') + attributes.item(a).nodeValue());
        // Sorted, so that the same attributes give the same string whatever order the DOM hands
        // them out in.
        values.sort();
        texts += values.join(QLatin1Char('\0'));
        // Adjacent texts read back as one, and indentation may add or drop
        // white space around them and, in text mixed with other nodes,
        // between them: white space is not compared.
        QString text;
        // Takes only the element's own text, not that of its children, which are visited in their
        // turn. Text on both sides of a child is joined: "a<b/>c" gives "ac".
        for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
            if (child.isText() || child.isCDATASection())
                text += child.nodeValue();
        }
        // A save writes characters XML cannot carry as U+FFFD.
        texts += QLatin1Char('\0');
        for (const QChar c : VelXmlText::cleaned(text)) {
            if (!c.isSpace())
                texts += c;
        }
        texts += QLatin1Char('\0');
    });
    // Attribute values were appended as they stood. Cleaning the whole string brings them to the
    // form they have after a save.
    texts = VelXmlText::cleaned(texts);
}

bool Census::operator==(const Census &other) const
{
    return elements == other.elements && bookmarks == other.bookmarks && folders == other.folders
        && separators == other.separators && texts == other.texts;
}

QString Census::toString() const
{
    // The texts are put in last, as they may hold something like "%2" that a later arg() would
    // take for a place marker. They are cut to 2000 characters, so two reports can look alike
    // although the full texts differ.
    return QStringLiteral("%1 elements, %2 bookmarks, %3 folders, %4 separators, texts \"%5\"")
        .arg(elements)
        .arg(bookmarks)
        .arg(folders)
        .arg(separators)
        .arg(QString(texts).replace(QLatin1Char('\0'), QLatin1Char('|')).left(2000));
}

void checkSavable(const QDomDocument &document)
{
    if (document.documentElement().isNull())
        return; // nothing that a save would keep
    // Uses the library's own writer and guarded reader, the pair under test here.
    const QByteArray saved = VelXmlWriter::toXml(document);
    QDomDocument reread;
    QString error;
    int line = 0;
    int column = 0;
    if (!VelXmlGuard::setContent(reread, saved, &error, &line, &column)) {
        if (qEnvironmentVariableIsSet("VEL_FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s\n", saved.constData());
        fail("the saved document does not read back:",
            error + QStringLiteral(" at %1:%2").arg(line).arg(column));
    }
    // With a failure handler set, this is reached even after a failed read, and the comparison may
    // then report a second failure for the same input.
    const Census before(document);
    const Census after(reread);
    if (!(after == before))
        fail("the saved document reads back other than it was:",
            before.toString() + QStringLiteral(" before, ") + after.toString()
                + QStringLiteral(" after"));
}

namespace {

    // All that can be observed of one read: its result, the error with its place, the tree as XML,
    // and the position of each node.
    struct Read
    {
        bool ok = false;
        QString error;
        int line = 0;
        int column = 0;
        QByteArray xml;
        QString positions;
    };

    Read guardedRead(const QByteArray &bytes, qint64 minimumSize, int threads)
    {
        // The tuning is global. It is set for this one read and put back to 0, 0 right after it,
        // before any other document is read.
        VelXmlParallel::setTuning(minimumSize, threads);
        Read read;
        QDomDocument document(QStringLiteral("xbel"));
        read.ok = VelXmlGuard::setContent(document, bytes, &read.error, &read.line, &read.column);
        VelXmlParallel::setTuning(0, 0);
        read.xml = VelXmlWriter::toXml(document);
        // Positions are gathered apart because the written XML does not show them.
        forEachNode(document, [&read](const QDomNode &node) {
            read.positions
                += QStringLiteral("%1:%2 ").arg(node.lineNumber()).arg(node.columnNumber());
        });
        return read;
    }

} // namespace

void checkParallelRead(const QByteArray &bytes)
{
    // The same bytes are read twice. The first read has one thread and a minimum size no input
    // reaches; the second has three threads and a minimum of one byte, so that even tiny inputs
    // are split if they can be.
    const Read plain = guardedRead(bytes, std::numeric_limits<qint64>::max(), 1);
    const Read parallel = guardedRead(bytes, 1, 3);
    if (parallel.ok != plain.ok || parallel.error != plain.error || parallel.line != plain.line
        || parallel.column != plain.column)
        fail("a parallel read reports otherwise than a plain one:",
            QStringLiteral("%1 %2 at %3:%4 against %5 %6 at %7:%8")
                .arg(parallel.ok)
                .arg(parallel.error)
                .arg(parallel.line)
                .arg(parallel.column)
                .arg(plain.ok)
                .arg(plain.error)
                .arg(plain.line)
                .arg(plain.column));
    // Trees and positions are compared for refused inputs too: both reads must leave the same
    // partial result.
    if (parallel.xml != plain.xml)
        fail("a parallel read gives another tree than a plain one:",
            QString::fromUtf8(parallel.xml.left(2000)));
    if (parallel.positions != plain.positions)
        fail("a parallel read gives nodes other positions than a plain one:",
            parallel.positions.left(2000));
}

void import(VelBookmarkImporterBase &importer, const QString &path, bool alsoExport)
{
    // Runs one parse into a fresh collection and checks it from several sides: entry counts, URL
    // texts, a walk over all entries, a save with a reread and, if asked for, the exports.
    importer.setFileName(path);
    QDomDocument collection(QStringLiteral("xbel"));
    QDomElement root = collection.createElement(QStringLiteral("xbel"));
    collection.appendChild(root);
    EventCounts announced;
    QStringList givenUrls;
    {
        // A sink that only counts, as a menu built from the events would, and
        // the DOM builder, both on the one parse.
        QObject counter;
        connectCounter(importer, &counter, announced);
        // The URL texts as the file gave them, to be found in the collection
        // unchanged.
        QObject::connect(&importer, &VelBookmarkImporterBase::newBookmark, &counter,
            [&givenUrls](
                const QString &, const QString &url, const QString &) { givenUrls.append(url); });
        // There is no manager behind this collection, hence the null pointer. The block ends
        // before the checks, which cuts the importer's connections to the counter.
        VelBookmarkDomBuilder builder { VelBookmarkGroup(root), nullptr };
        builder.connectImporter(&importer);
        importer.parse();
    }
    // Folders nested beyond the limit are merged into the deepest one allowed;
    // nothing else may go.
    EventCounts stored = storedEntries(root);
    // Fewer folders than announced are allowed, so the number is raised to match. With 12
    // announced and 10 stored it becomes 12 and passes; 13 stored stays 13 and fails. Bookmarks
    // and separators must match exactly.
    if (stored.folders <= announced.folders)
        stored.folders = announced.folders;
    expectCounts("the collection lost entries of the import:", announced, stored);
    // Bookmarks are appended in the order of the events, nesting aside.
    int next = 0;
    VelFuzz::forEachElement(root, [&](const QDomElement &element) {
        if (element.tagName() != QLatin1String("bookmark"))
            return;
        // value() gives an empty string past the end of the list, so a surplus bookmark does not
        // read out of range.
        const QString url = givenUrls.value(next++);
        if (element.attribute(QStringLiteral("href")) != url)
            fail("a URL is stored otherwise than the file gave it:",
                url + QLatin1String(" -> ") + element.attribute(QStringLiteral("href")));
    });
    walk(VelBookmarkGroup(root));
    checkSavable(collection);
    if (alsoExport)
        checkExports(VelBookmarkGroup(root));
}

void checkExports(const VelBookmarkGroup &root)
{
    const EventCounts stored = storedEntries(root.internalElement());
    // Larger collections are not exported at all: 100 entries in all still are, 101 are not.
    if (stored.bookmarks + stored.folders + stored.separators > 100)
        return;

    const QString dir = scratchDir() + QStringLiteral("/export");
    // Starts from an empty directory, since the listing further down takes every unknown name for
    // a stray file.
    QDir(dir).removeRecursively();
    QDir().mkpath(dir + QStringLiteral("/favorites"));

    const QString html = dir + QStringLiteral("/bookmarks.html");
    // The empty file makes the export go through its replacing of an existing file. The copy it
    // may leave is among the names allowed below.
    QFile(html).open(QIODevice::WriteOnly); // the exporter replaces a file it finds
    VelNSBookmarkExporterImpl netscape(html);
    // The file is read back by the Mozilla importer, which decodes UTF-8.
    netscape.setUtf8(true);
    netscape.write(root);
    VelMozillaBookmarkImporterImpl mozilla;
    const EventCounts fromHtml = countEvents(mozilla, html);
    expectCounts("a Netscape export reads back other than the collection:", stored, fromHtml);

    const QString hotlist = dir + QStringLiteral("/bookmarks.adr");
    VelOperaBookmarkExporterImpl(hotlist).write(root);
    VelOperaBookmarkImporterImpl opera;
    const EventCounts fromHotlist = countEvents(opera, hotlist);
    // Separators are expected to come back from the Opera format as bookmarks: 5 bookmarks and 2
    // separators must read as 7 bookmarks and none.
    EventCounts expected = stored;
    expected.bookmarks += expected.separators;
    expected.separators = 0;
    expectCounts("an Opera export reads back other than the collection:", expected, fromHotlist);

    const QString favorites = dir + QStringLiteral("/favorites");
    VelIEBookmarkExporterImpl(favorites).write(root);
    // Hidden and system entries are listed too, so that a stray file with a leading dot is
    // noticed.
    QStringList outside = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const char *ours :
        { "bookmarks.html", "bookmarks.html.beforeorv", "bookmarks.adr", "favorites" })
        outside.removeOne(QLatin1String(ours));
    if (!outside.isEmpty())
        fail("the favorites export wrote outside its directory:", outside.join(QLatin1Char(' ')));
    // Counts the files at every depth below the favorites directory. For 5 bookmarks and 3
    // separators, 6 to 8 files are accepted: 6 if all separators are in one folder, 8 if each is
    // in a folder of its own.
    int shortcuts = 0;
    for (QDirIterator it(
             favorites, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
         it.hasNext(); it.next())
        ++shortcuts;
    // Every bookmark has its own file; the separators of a folder share one.
    if (shortcuts < stored.bookmarks + (stored.separators > 0 ? 1 : 0)
        || shortcuts > stored.bookmarks + stored.separators)
        fail("the favorites export lost or invented entries:",
            QStringLiteral("%1 files for ").arg(shortcuts) + stored.toString());
}

} // namespace VelFuzz
