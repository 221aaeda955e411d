#include "velxmlguard_p.h"
#include "velbookmark.h"

#include <QDomDocument>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace {

// Room below the deepest folder: its entries and their title, info, metadata
// block, item and whatever a foreign file puts there.
constexpr int elementSlack = 16;
// Expanded characters allowed per entity reference chain; real bookmark files
// declare no entities at all.
constexpr int entityExpansionLimit = 4096;

const char *findText(const char *from, const char *end, const char *text)
{
    const size_t length = std::strlen(text);
    while (from < end) {
        const char *hit = static_cast<const char *>(std::memchr(from, text[0], size_t(end - from)));
        if (!hit || size_t(end - hit) < length)
            return end;
        if (std::memcmp(hit, text, length) == 0)
            return hit;
        from = hit + 1;
    }
    return end;
}

bool startsWith(const char *p, const char *end, const char *text)
{
    const size_t length = std::strlen(text);
    return size_t(end - p) >= length && std::memcmp(p, text, length) == 0;
}

struct ScanResult {
    bool tooDeep = false;
    bool declaresEntities = false;
};

// One pass over the markup: comments, processing instructions, CDATA and the
// document type are skipped; start and end tags move the depth.
ScanResult scanMarkup(const QByteArray &data, int maxFolderDepth)
{
    ScanResult result;
    const char *p = data.constData();
    const char *const end = p + data.size();
    const int maxElementDepth = maxFolderDepth + elementSlack;
    std::vector<bool> openIsFolder;
    int folderDepth = 0;

    while (p < end) {
        p = static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
        if (!p || p + 1 >= end)
            break;
        const char next = p[1];
        if (next == '/') {
            if (!openIsFolder.empty()) {
                if (openIsFolder.back())
                    --folderDepth;
                openIsFolder.pop_back();
            }
            p = findText(p, end, ">");
            continue;
        }
        if (next == '?') {
            p = findText(p + 2, end, "?>");
            continue;
        }
        if (next == '!') {
            if (startsWith(p, end, "<!--")) {
                p = findText(p + 4, end, "-->");
            } else if (startsWith(p, end, "<![CDATA[")) {
                p = findText(p + 9, end, "]]>");
            } else {
                // The document type: skip it whole, internal subset included.
                int brackets = 0;
                char quote = 0;
                for (++p; p < end; ++p) {
                    const char c = *p;
                    if (quote) {
                        if (c == quote)
                            quote = 0;
                    } else if (c == '"' || c == '\'') {
                        quote = c;
                    } else if (c == '[') {
                        ++brackets;
                    } else if (c == ']') {
                        --brackets;
                    } else if (c == '<' && brackets > 0 && startsWith(p, end, "<!ENTITY")) {
                        result.declaresEntities = true;
                    } else if (c == '>' && brackets <= 0) {
                        break;
                    }
                }
            }
            continue;
        }
        // A start tag: its name, then on to its end, honouring quoted values.
        const char *name = p + 1;
        const char *q = name;
        while (q < end && *q != '>' && *q != '/' && *q != ' ' && *q != '\t' && *q != '\n'
               && *q != '\r')
            ++q;
        const bool isFolder = q - name == 6 && std::memcmp(name, "folder", 6) == 0;
        char quote = 0;
        for (; q < end; ++q) {
            const char c = *q;
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
        const bool selfClosing = q < end && q[-1] == '/';
        p = q;
        if (selfClosing)
            continue;
        openIsFolder.push_back(isFolder);
        if (isFolder)
            ++folderDepth;
        if (folderDepth > maxFolderDepth || int(openIsFolder.size()) > maxElementDepth) {
            result.tooDeep = true;
            return result;
        }
    }
    return result;
}

// For documents that declare entities: the depth as the parser sees it, with
// every entity expanded (and the expansion bounded).
bool expandedTooDeep(const QByteArray &data, int maxFolderDepth)
{
    QXmlStreamReader reader(data);
    reader.setEntityExpansionLimit(entityExpansionLimit);
    std::vector<bool> openIsFolder;
    int folderDepth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            const bool isFolder = reader.name() == QLatin1String("folder");
            openIsFolder.push_back(isFolder);
            folderDepth += isFolder;
            if (folderDepth > maxFolderDepth
                || int(openIsFolder.size()) > maxFolderDepth + elementSlack)
                return true;
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!openIsFolder.empty()) {
                folderDepth -= openIsFolder.back();
                openIsFolder.pop_back();
            }
            break;
        default:
            break;
        }
    }
    return false;
}

// Whether name is one the DOM parser accepts as an element name, or with
// attribute true, as an attribute name; the parser itself is the judge, since
// it reads back whatever the library writes.
bool parsesAsName(const QString &name, bool attribute)
{
    QDomDocument probe;
    const QString text = attribute ? QString(QStringLiteral("<a ") + name + QStringLiteral("=\"\"/>"))
                                   : QString(QLatin1Char('<') + name + QStringLiteral("/>"));
    if (!probe.setContent(text, false))
        return false;
    const QDomElement element = probe.documentElement();
    if (!attribute)
        return element.tagName() == name && !element.hasAttributes();
    const QDomNamedNodeMap attributes = element.attributes();
    return attributes.count() == 1 && attributes.item(0).nodeName() == name;
}

// After a parse error the document keeps what was read, and the stream reader
// may have kept the element or attribute it failed on, under a name that no
// parser accepts: written back, such a name would make the whole file
// unreadable. Those elements and attributes go.
void dropUnreadableNames(QDomDocument &document)
{
    QHash<QString, bool> elementNames;
    QHash<QString, bool> attributeNames;
    auto valid = [](QHash<QString, bool> &cache, const QString &name, bool attribute) {
        const auto it = cache.constFind(name);
        if (it != cache.constEnd())
            return it.value();
        const bool result = parsesAsName(name, attribute);
        cache.insert(name, result);
        return result;
    };

    QDomNode node = document.firstChild();
    while (!node.isNull()) {
        if (node.isElement()) {
            QDomElement element = node.toElement();
            if (!valid(elementNames, element.tagName(), false)) {
                // Go on after it, then take it out with its subtree.
                QDomNode next = node;
                while (!next.isNull() && next.nextSibling().isNull())
                    next = next.parentNode();
                if (!next.isNull())
                    next = next.nextSibling();
                node.parentNode().removeChild(node);
                node = next;
                continue;
            }
            const QDomNamedNodeMap attributes = element.attributes();
            QStringList unreadable;
            for (int i = 0; i < attributes.count(); ++i) {
                const QString name = attributes.item(i).nodeName();
                if (!valid(attributeNames, name, true))
                    unreadable.append(name);
            }
            for (const QString &name : qAsConst(unreadable))
                element.removeAttribute(name);
        }
        if (!node.firstChild().isNull()) {
            node = node.firstChild();
            continue;
        }
        while (!node.isNull() && node.nextSibling().isNull())
            node = node.parentNode();
        if (!node.isNull())
            node = node.nextSibling();
    }
}

} // namespace

bool VelXmlGuard::exceedsNestingLimit(const QByteArray &data, int maxFolderDepth)
{
    const ScanResult scan = scanMarkup(data, maxFolderDepth);
    if (scan.tooDeep)
        return true;
    return scan.declaresEntities && expandedTooDeep(data, maxFolderDepth);
}

bool VelXmlGuard::setContent(QDomDocument &document, const QByteArray &data,
                             QString *errorMessage, int *errorLine, int *errorColumn)
{
    const ScanResult scan = scanMarkup(data, VelBookmark::MaxNestingDepth);
    if (scan.tooDeep
        || (scan.declaresEntities && expandedTooDeep(data, VelBookmark::MaxNestingDepth))) {
        document = QDomDocument();
        if (errorMessage)
            *errorMessage = QStringLiteral("folders nested deeper than %1 levels")
                                .arg(VelBookmark::MaxNestingDepth);
        if (errorLine)
            *errorLine = 0;
        if (errorColumn)
            *errorColumn = 0;
        return false;
    }
    if (scan.declaresEntities) {
        // The stream reader bounds entity expansion and reads nothing from outside.
        QXmlStreamReader reader(data);
        reader.setEntityExpansionLimit(entityExpansionLimit);
        if (document.setContent(&reader, false, errorMessage, errorLine, errorColumn))
            return true;
        dropUnreadableNames(document);
        return false;
    }
    if (document.setContent(data, false, errorMessage, errorLine, errorColumn))
        return true;
    dropUnreadableNames(document);
    return false;
}

bool VelXmlText::needsCleaning(const QString &text)
{
    const QChar *p = text.constData();
    const QChar *const end = p + text.size();
    for (; p < end; ++p) {
        const ushort c = p->unicode();
        if (c < 0x20) {
            if (c != 0x9 && c != 0xA && c != 0xD)
                return true;
        } else if (c >= 0xD800) {
            if (c == 0xFFFE || c == 0xFFFF)
                return true;
            if (QChar::isHighSurrogate(c)) {
                if (p + 1 == end || !QChar::isLowSurrogate(p[1].unicode()))
                    return true;
                ++p;
            } else if (QChar::isLowSurrogate(c)) {
                return true;
            }
        }
    }
    return false;
}

QString VelXmlText::cleaned(const QString &text)
{
    if (!needsCleaning(text))
        return text;
    QString result = text;
    QChar *p = result.data();
    QChar *const end = p + result.size();
    const QChar replacement(0xFFFD);
    for (; p < end; ++p) {
        const ushort c = p->unicode();
        if (c < 0x20) {
            if (c != 0x9 && c != 0xA && c != 0xD)
                *p = replacement;
        } else if (c == 0xFFFE || c == 0xFFFF) {
            *p = replacement;
        } else if (QChar::isHighSurrogate(c)) {
            if (p + 1 < end && QChar::isLowSurrogate(p[1].unicode()))
                ++p;
            else
                *p = replacement;
        } else if (QChar::isLowSurrogate(c)) {
            *p = replacement;
        }
    }
    return result;
}

QByteArray VelXmlText::toWellFormedXml(const QDomDocument &document, int indent)
{
    const QString text = document.toString(indent);
    return cleaned(text).toUtf8();
}
