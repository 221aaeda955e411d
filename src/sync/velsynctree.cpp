/*
 * Turns an XBEL file into a tree of entries keyed by id, and such a tree back into XBEL. The
 * reader goes through the XML once and keeps attributes and elements it has no field for, so that
 * the writer can put them back. Entries without a usable id get a placeholder first and a number
 * at the end, when the highest id is known. The writer puts the highest id into a comment in the
 * form the reader looks for. A file that cannot be read leaves the caller with an empty tree.
 */
#include "velsynctree_p.h"

#include "velxbelnames_p.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// A new tree already has its root, so the first entries have a folder to go into.
VelSyncTree::VelSyncTree()
{
    VelSyncEntry root;
    root.kind = VelSyncEntry::Folder;
    entries.insert(rootId(), root);
}

// Lists a folder's contents depth first, each folder directly before what it holds: if the root
// has 1 and 4, and 1 has 2 and 3, the result is 1, 2, 3, 4. The folder itself is left out and must
// exist. A child without an entry is listed but not entered.
QStringList VelSyncTree::descendants(const QString &folder) const
{
    QStringList result;
    QVector<QPair<const VelSyncEntry *, int>> stack;
    stack.append({ &entries.find(folder).value(), 0 });
    while (!stack.isEmpty()) {
        auto &top = stack.last();
        if (top.second >= top.first->children.size()) {
            stack.removeLast();
            continue;
        }
        // The position moves on before anything is pushed: append() may move the stack's items,
        // after which top is no longer valid.
        const QString &id = top.first->children.at(top.second++);
        result.append(id);
        const auto it = entries.constFind(id);
        if (it != entries.constEnd() && it->kind == VelSyncEntry::Folder)
            stack.append({ &it.value(), 0 });
    }
    return result;
}

namespace {

const QLatin1String xbelTag(VelXbel::Xbel);
const QLatin1String folderTag(VelXbel::Folder);
const QLatin1String bookmarkTag(VelXbel::Bookmark);
const QLatin1String titleTag(VelXbel::Title);
const QLatin1String versionAttribute(VelXbel::Version);
const QLatin1String idAttribute(VelXbel::Id);
const QLatin1String hrefAttribute(VelXbel::Href);

// Fills the tree it is given in one pass and is good for one file. After a failure the tree is
// half filled; the caller clears it.
class Reader
{
public:
    Reader(const QByteArray &bytes, VelSyncTree *tree)
        : xml(bytes)
        , tree(tree)
    { }

    // This loop meets only the root's start tag, since readChildren() reads up to the matching end
    // tag. Comments before and after the root are searched for the highest id as well.
    VelSyncFormat::ReadStatus run(QString *reason)
    {
        qint64 declaredHighest = 0;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Comment) {
                declaredHighest = qMax(declaredHighest, highestIdIn(xml.text()));
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.name() != xbelTag) {
                    *reason = QStringLiteral("the file is XML, but not XBEL (its root is <%1>)")
                                  .arg(xml.name());
                    return VelSyncFormat::ReadStatus::NotXbel;
                }
                for (const QXmlStreamAttribute &attribute : xml.attributes()) {
                    // The version is left out because the writer puts in its own; keeping it would
                    // give the root the attribute twice.
                    if (attribute.qualifiedName() != versionAttribute)
                        tree->rootAttributes.append(
                            { attribute.qualifiedName().toString(), attribute.value().toString() });
                }
                readChildren(VelSyncTree::rootId(), &declaredHighest);
            }
        }
        // A syntax error ends the loops here and in readChildren() without a message of its own,
        // so this is where it is reported.
        if (xml.hasError()) {
            *reason = QStringLiteral("the file is not well-formed XML (line %1: %2)")
                          .arg(xml.lineNumber())
                          .arg(xml.errorString());
            return VelSyncFormat::ReadStatus::NotXbel;
        }
        if (!sawRoot) {
            *reason = QStringLiteral("the file holds no XBEL document");
            return VelSyncFormat::ReadStatus::NotXbel;
        }
        // The comment may name a higher id than any still in use. If it says 50 and the highest
        // entry is 40, the first renumbered one gets 51, not an id that may have belonged to a
        // removed entry.
        tree->highestId = qMax(declaredHighest, highestUsed);
        // Placeholders are in document order, so a folder comes before its contents. By the time a
        // child is renumbered, its parent field already has the folder's new id.
        for (const QString &pending : qAsConst(withoutId)) {
            const QString id = QString::number(++tree->highestId);
            VelSyncEntry entry = tree->entries.take(pending);
            VelSyncEntry &parent = tree->entries[entry.parent];
            parent.children[parent.children.indexOf(pending)] = id;
            for (const QString &child : qAsConst(entry.children))
                tree->entries[child].parent = id;
            tree->entries.insert(id, entry);
        }
        return VelSyncFormat::ReadStatus::Ok;
    }

private:
    // Finds 40 in "highestId :40:". Without a match, or with a number too large for 64 bits, the
    // result is 0, which changes nothing in the callers' maximum.
    static qint64 highestIdIn(QStringView comment)
    {
        static const QRegularExpression pattern(QStringLiteral("highestId :(\\d+):"));
        const QRegularExpressionMatch match = pattern.match(comment.toString());
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }

    // Reads the children of the element just started, into the entry id.
    void readChildren(const QString &id, qint64 *declaredHighest)
    {
        sawRoot = true;
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::Comment)
                *declaredHighest = qMax(*declaredHighest, highestIdIn(xml.text()));
            // Each branch below leaves the reader on the end tag of the child it read, so an end
            // tag met here belongs to the element this call is for.
            if (token == QXmlStreamReader::EndElement)
                return;
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringRef name = xml.name();
            // A bookmark holds no entries: a folder or bookmark tag inside one is kept as raw text
            // with its other extra elements.
            const bool inFolder = tree->entries[id].kind == VelSyncEntry::Folder;
            if (inFolder && (name == folderTag || name == bookmarkTag)) {
                const QString child = readEntry(
                    name == folderTag ? VelSyncEntry::Folder : VelSyncEntry::Bookmark, id);
                // The entry is looked up again after readEntry(), whose insert may have moved the
                // container's items.
                tree->entries[id].children.append(child);
                readChildren(child, declaredHighest);
            } else if (name == titleTag) {
                // Markup inside a title gives its text instead of a parse error. If there are
                // several titles, the last one stays.
                tree->entries[id].title
                    = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                tree->entries[id].extraElements.append(rawElement());
            }
        }
    }

    // Must run while the reader is still on the start tag, where the attributes can be read. A
    // link on a folder is kept with the extra attributes.
    QString readEntry(VelSyncEntry::Kind kind, const QString &parent)
    {
        VelSyncEntry entry;
        entry.kind = kind;
        entry.parent = parent;
        QString id;
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            const QStringRef attributeName = attribute.qualifiedName();
            if (attributeName == idAttribute)
                id = attribute.value().toString();
            else if (attributeName == hrefAttribute && kind == VelSyncEntry::Bookmark)
                entry.href = attribute.value().toString();
            else
                entry.extraAttributes.append(
                    { attributeName.toString(), attribute.value().toString() });
        }
        bool ok = false;
        const qint64 number = id.toLongLong(&ok);
        // An id is accepted only in the form a number is written back: "7" is, while "007", "+7",
        // "0" and "x" are not. For an id met twice the first entry keeps it and the later one is
        // renumbered.
        if (!ok || number <= 0 || id != QString::number(number) || tree->entries.contains(id)) {
            // Renumbered once the whole file is read and the highest id known.
            id = QStringLiteral("new:") + QString::number(withoutId.size());
            withoutId.append(id);
        } else {
            highestUsed = qMax(highestUsed, number);
        }
        tree->entries.insert(id, entry);
        return id;
    }

    // The element just started, with everything in it, as XML text.
    QString rawElement()
    {
        // Copies tokens until the depth is back at zero. For an element with one empty child the
        // depth goes 1, 2, 1, 0, and the reader then stands on the outer end tag, as
        // readChildren() expects.
        QString text;
        QXmlStreamWriter writer(&text);
        int depth = 0;
        for (;;) {
            if (xml.tokenType() == QXmlStreamReader::StartElement)
                ++depth;
            else if (xml.tokenType() == QXmlStreamReader::EndElement)
                --depth;
            writer.writeCurrentToken(xml);
            if (depth == 0 || xml.atEnd())
                break;
            xml.readNext();
            // The text is cut short here, but the reader keeps its error and run() rejects the
            // whole file.
            if (xml.hasError())
                break;
        }
        return text;
    }

    QXmlStreamReader xml;
    VelSyncTree *tree;
    QStringList withoutId;
    qint64 highestUsed = 0;
    bool sawRoot = false;
};

// Line feeds and tabs become character references in attributes, where a parser would turn them
// into spaces; in element text they can stay.
void appendEscaped(QString &out, const QString &text, bool attribute)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&apos;");
            break;
        case '\n':
            out += attribute ? QLatin1String("&#10;") : QLatin1String("\n");
            break;
        // A parser turns a bare carriage return into a line feed, in text as well as in
        // attributes, so it is written as a reference in both.
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\t':
            out += attribute ? QLatin1String("&#9;") : QLatin1String("\t");
            break;
        default:
            // XML 1.0 cannot carry the other control characters at all.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
}

// The reader skips text between elements, so the indentation does not come back as content.
void appendIndent(QString &out, int depth)
{
    out += QString(depth * 2, QLatin1Char(' '));
}

void appendAttribute(QString &out, const QString &name, const QString &value)
{
    out += QLatin1Char(' ') + name + QLatin1String("=\"");
    appendEscaped(out, value, true);
    out += QLatin1Char('"');
}

// Writes the entry and, by calling itself, what it holds. The id and the children must be keys of
// the tree.
void appendEntry(QString &out, const VelSyncTree &tree, const QString &id, int depth)
{
    const VelSyncEntry &entry = tree.entries.find(id).value();
    const bool folder = entry.kind == VelSyncEntry::Folder;
    appendIndent(out, depth);
    const QLatin1String tag = folder ? folderTag : bookmarkTag;
    out += QLatin1Char('<') + tag;
    if (!folder)
        appendAttribute(out, hrefAttribute, entry.href);
    // The id comes from the tree's key, as the entry itself is not asked for one.
    appendAttribute(out, idAttribute, id);
    for (const auto &attribute : entry.extraAttributes)
        appendAttribute(out, attribute.first, attribute.second);
    out += QLatin1String(">\n");
    appendIndent(out, depth + 1);
    out += QLatin1Char('<') + titleTag + QLatin1Char('>');
    appendEscaped(out, entry.title, false);
    out += QLatin1String("</") + titleTag + QLatin1String(">\n");
    for (const QString &element : entry.extraElements) {
        appendIndent(out, depth + 1);
        // These are XML text already; escaping them would turn their tags into plain text.
        out += element + QLatin1Char('\n');
    }
    for (const QString &child : entry.children)
        appendEntry(out, tree, child, depth + 1);
    appendIndent(out, depth);
    out += QLatin1String("</") + tag + QLatin1String(">\n");
}

} // namespace

VelSyncFormat::ReadStatus VelSyncFormat::read(
    const QByteArray &bytes, VelSyncTree *tree, QString *reason)
{
    *tree = VelSyncTree();
    // The extension's encrypted files are JSON.
    for (const char c : bytes) {
        // The first character that is not white space decides, so a brace further on in an XML
        // file does not matter.
        if (c == '{' || c == '[') {
            *reason = QStringLiteral(
                "the server's file is encrypted with a passphrase (it is JSON, not XBEL); "
                "this library cannot read it and leaves it as it is");
            return ReadStatus::Encrypted;
        }
        if (c != ' ' && c != '\n' && c != '\r' && c != '\t')
            break;
    }
    Reader reader(bytes, tree);
    const ReadStatus status = reader.run(reason);
    // Drops what was read before the error, so no caller takes half a file for a small collection
    // and its missing entries for removals.
    if (status != ReadStatus::Ok)
        *tree = VelSyncTree();
    return status;
}

QByteArray VelSyncFormat::write(const VelSyncTree &tree)
{
    // Keys may be higher than the tree's own figure, for instance in a tree put together by hand.
    // The comment must not name less than an id in use, or the next new entry could get the same
    // one.
    qint64 highest = tree.highestId;
    for (auto it = tree.entries.constBegin(); it != tree.entries.constEnd(); ++it)
        highest = qMax(highest, it.key().toLongLong());
    QString out;
    // A rough size for the text, so it seldom has to grow; a longer result is still written in
    // full.
    out.reserve(tree.entries.size() * 120 + 400);
    out += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<!DOCTYPE xbel PUBLIC \"+//IDN python.org//DTD XML Bookmark Exchange "
                         "Language 1.0//EN//XML\" "
                         "\"http://pyxml.sourceforge.net/topics/dtds/xbel.dtd\">\n");
    out += QLatin1Char('<') + xbelTag;
    appendAttribute(out, versionAttribute, QStringLiteral("1.0"));
    for (const auto &attribute : tree.rootAttributes)
        appendAttribute(out, attribute.first, attribute.second);
    // The comment the extension reads the highest id from.
    out += QLatin1String(">\n<!--- highestId :") + QString::number(highest)
        + QLatin1String(": for Floccus bookmark sync browser extension -->\n\n");
    // The root's extra elements go before its entries, so how the two were mixed in the file that
    // was read is not kept.
    const VelSyncEntry &root = tree.root();
    for (const QString &element : root.extraElements)
        out += element + QLatin1Char('\n');
    for (const QString &child : root.children)
        appendEntry(out, tree, child, 0);
    out += QLatin1String("</") + xbelTag + QLatin1Char('>');
    // The bytes have to be UTF-8, as the XML declaration at the top says.
    return out.toUtf8();
}
