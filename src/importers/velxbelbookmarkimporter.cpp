#include "velxbelbookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkmanager.h"
#include "velbookmarkregistry_p.h"
#include "velbookmarkslog_p.h"
#include "velfileaccess_p.h"
#include "velxbelnames_p.h"
#include "velxmlguard_p.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QHash>
#include <QVector>

namespace {

// As much as a collection may hold: Qt's parser keeps the whole text as one
// QString, which cannot take more than 2^30 characters.
constexpr qint64 maxFileBytes = qint64(1) << 30;

// What of a file's entries does not cross over, counted in one walk over
// the tree: attributes but the URL and a closed state, descriptions,
// metadata by owner (an icon by itself), other elements by name, line breaks
// in titles; entries inside a folder that are no bookmark, folder or
// separator are skipped, aliases by name. The main element's own title and
// metadata describe the file and are not counted. Counted by the names the
// file has, without a text made per entry: a collection repeats the same few.
class LeftOut
{
public:
    LeftOut()
        : href(QStringLiteral("href"))
        , folded(QStringLiteral("folded"))
        , owner(QStringLiteral("owner"))
        , icon(QStringLiteral("bookmark:icon"))
        , alias(QStringLiteral("alias"))
        , bookmark(QLatin1String(VelXbel::Bookmark))
        , folder(QLatin1String(VelXbel::Folder))
        , separator(QLatin1String(VelXbel::Separator))
        , title(QLatin1String(VelXbel::Title))
        , desc(QLatin1String(VelXbel::Desc))
        , info(QLatin1String(VelXbel::Info))
    { }

    void walk(const QDomElement &main)
    {
        QVector<QDomElement> folders { main };
        while (!folders.isEmpty()) {
            const QDomElement current = folders.takeLast();
            const bool isMain = current == main;
            if (!isMain)
                entry(current, true);
            for (QDomElement child = current.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                const QString tag = child.tagName();
                if (tag == folder)
                    folders.append(child);
                else if (tag == bookmark)
                    entry(child, false);
                else if (tag == separator
                    || (isMain && (tag == title || tag == info || tag == desc)))
                    continue;
                else if (tag == alias)
                    ++aliases;
                else if (tag != title && tag != info && tag != desc)
                    ++unknownElements[tag];
            }
        }
    }

    void reportTo(VelImportReport &report) const
    {
        report.addSkipped(QStringLiteral("alias"), aliases);
        add(report, &VelImportReport::addSkipped, "unknown element ", unknownElements);
        add(report, &VelImportReport::addDropped, "attribute ", attributes);
        report.addDropped(QStringLiteral("element desc"), descriptions);
        add(report, &VelImportReport::addDropped, "element ", elements);
        report.addDropped(QStringLiteral("icon"), icons);
        add(report, &VelImportReport::addDropped, "metadata ", metadata);
        report.addChanged(QStringLiteral("line break in title made a space"), lineBreaks);
    }

private:
    // An entry's own attributes and fields; the entries inside a folder are
    // the walk's.
    void entry(const QDomElement &element, bool isFolder)
    {
        const QDomNamedNodeMap attributeMap = element.attributes();
        for (int i = 0; i < attributeMap.length(); ++i) {
            const QDomAttr attribute = attributeMap.item(i).toAttr();
            const QString name = attribute.name();
            if ((!isFolder && name == href) || name.startsWith(QLatin1String("xmlns"))
                || (isFolder && name == folded && attribute.value() != QLatin1String("no")))
                continue;
            ++attributes[name];
        }
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            if (tag == title) {
                const QDomNode text = child.firstChild();
                if (text.isText() && text.nextSibling().isNull()
                        ? text.toText().data().contains(QLatin1Char('\n'))
                        : child.text().contains(QLatin1Char('\n')))
                    ++lineBreaks;
            } else if (tag == info) {
                metadataOf(child);
            } else if (tag == desc) {
                ++descriptions;
            } else if (!isFolder) {
                ++elements[tag];
            }
        }
    }

    void metadataOf(const QDomElement &infoElement)
    {
        for (QDomElement block = infoElement.firstChildElement(); !block.isNull();
             block = block.nextSiblingElement()) {
            bool other = false;
            for (QDomElement item = block.firstChildElement(); !item.isNull();
                 item = item.nextSiblingElement()) {
                if (item.tagName() == icon)
                    ++icons;
                else
                    other = true;
            }
            if (other)
                ++metadata[block.attribute(owner)];
        }
    }

    using Add = void (VelImportReport::*)(const QString &, int);
    static void add(
        VelImportReport &report, Add method, const char *prefix, const QHash<QString, int> &counts)
    {
        for (auto it = counts.begin(); it != counts.end(); ++it)
            (report.*method)(QLatin1String(prefix) + it.key(), it.value());
    }

    const QString href;
    const QString folded;
    const QString owner;
    const QString icon;
    const QString alias;
    const QString bookmark;
    const QString folder;
    const QString separator;
    const QString title;
    const QString desc;
    const QString info;
    int aliases = 0;
    int descriptions = 0;
    int icons = 0;
    int lineBreaks = 0;
    QHash<QString, int> unknownElements;
    QHash<QString, int> attributes;
    QHash<QString, int> elements;
    QHash<QString, int> metadata;
};

} // namespace

VelXBELBookmarkImporterImpl::VelXBELBookmarkImporterImpl() = default;

void VelXBELBookmarkImporterImpl::parse()
{
    // A copy of the tree, never the tree itself: the events may well add to
    // the very collection being read, which would then never end. A file
    // this process holds is read as it is in memory; any other one is read
    // here, without a manager, which would keep a copy of a damaged file
    // beside it: an import writes nothing.
    setError(VelError());
    QDomDocument snapshot;
    if (VelBookmarkManager *manager = velExistingBookmarkManager(fileName())) {
        snapshot = manager->internalDocument().cloneNode(true).toDocument();
    } else {
        const VelResult<QByteArray> read = VelFileAccess::readFile(fileName(), maxFileBytes);
        if (!read) {
            setError(read.error());
            if (read.error().code() != VelError::NotFoundError)
                qCWarning(VELBOOKMARKS_LOG) << "VelXBELBookmarkImporterImpl::parse: cannot read"
                                            << fileName() << read.error().reason();
            return;
        }
        const QByteArray &bytes = read.value();
        // What comes before damage is still read, as a collection would be,
        // and the import fails all the same.
        const VelStatus parsed = VelXmlGuard::parse(snapshot, bytes);
        if (!parsed && !bytes.isEmpty()) {
            setError(parsed.error());
            qCWarning(VELBOOKMARKS_LOG)
                << "VelXBELBookmarkImporterImpl::parse: damaged file" << fileName()
                << "read up to the damage:" << parsed.error().reason();
        }
        const QString tag = snapshot.documentElement().tagName();
        if (tag != QLatin1String("xbel") && error() == VelError::NoError)
            setError(VelError(VelError::FormatError,
                QCoreApplication::translate(
                    "VelXBELBookmarkImporterImpl", "it is no XBEL bookmark file", "@info")));
        if (tag.isEmpty())
            qCWarning(VELBOOKMARKS_LOG)
                << "VelXBELBookmarkImporterImpl::parse: no collection in" << fileName();
        else if (tag != QLatin1String("xbel"))
            qCWarning(VELBOOKMARKS_LOG) << "VelXBELBookmarkImporterImpl::parse: unknown main tag"
                                        << tag << "in" << fileName();
    }
    const QDomElement main = snapshot.documentElement();
    traverse(VelBookmarkGroup(main));
    if (!main.isNull()) {
        LeftOut leftOut;
        leftOut.walk(main);
        leftOut.reportTo(reportToFill());
    }
}

QString VelXBELBookmarkImporterImpl::findDefaultLocation(bool) const
{
    return QString();
}

void VelXBELBookmarkImporterImpl::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator())
        Q_EMIT newSeparator();
    else
        Q_EMIT newBookmark(bookmark.fullText(), bookmark.urlText(), QString());
}

void VelXBELBookmarkImporterImpl::visitEnter(const VelBookmarkGroup &group)
{
    Q_EMIT newFolder(group.fullText(), false, QString());
}

void VelXBELBookmarkImporterImpl::visitLeave(const VelBookmarkGroup &)
{
    Q_EMIT endFolder();
}
