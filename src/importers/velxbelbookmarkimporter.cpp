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

namespace {

// As much as a collection may hold: Qt's parser keeps the whole text as one
// QString, which cannot take more than 2^30 characters.
constexpr qint64 maxFileBytes = qint64(1) << 30;

// Records what of an entry's element does not cross over: its attributes but
// the URL and a closed state, its description, its metadata by owner (an
// icon by itself), other elements by name, and line breaks in its title.
// Entries inside a folder that are no bookmark, folder or separator are
// skipped: aliases by name, anything else as an unknown element. The main
// element's own title and metadata describe the file and are not counted.
void reportLeftOut(VelImportReport &report, const QDomElement &entry, bool isMain)
{
    static const QString href = QStringLiteral("href");
    static const QString folded = QStringLiteral("folded");
    static const QString title = QLatin1String(VelXbel::Title);
    static const QString desc = QLatin1String(VelXbel::Desc);
    static const QString info = QLatin1String(VelXbel::Info);
    const bool isFolder = entry.tagName() != QLatin1String(VelXbel::Bookmark);
    if (!isMain) {
        const QDomNamedNodeMap attributes = entry.attributes();
        for (int i = 0; i < attributes.length(); ++i) {
            const QDomAttr attribute = attributes.item(i).toAttr();
            const QString name = attribute.name();
            if ((!isFolder && name == href) || name.startsWith(QLatin1String("xmlns"))
                || (isFolder && name == folded && attribute.value() != QLatin1String("no")))
                continue;
            report.addDropped(QStringLiteral("attribute ") + name);
        }
    }
    for (QDomElement child = entry.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (isFolder
            && (tag == QLatin1String(VelXbel::Bookmark) || tag == QLatin1String(VelXbel::Folder)
                || tag == QLatin1String(VelXbel::Separator)))
            continue;
        if (tag == title) {
            if (!isMain && child.text().contains(QLatin1Char('\n')))
                report.addChanged(QStringLiteral("line break in title made a space"));
        } else if (tag == info) {
            if (isMain)
                continue;
            for (QDomElement block = child.firstChildElement(); !block.isNull();
                 block = block.nextSiblingElement()) {
                bool other = false;
                for (QDomElement item = block.firstChildElement(); !item.isNull();
                     item = item.nextSiblingElement()) {
                    if (item.tagName() == QLatin1String("bookmark:icon"))
                        report.addDropped(QStringLiteral("icon"));
                    else
                        other = true;
                }
                if (other)
                    report.addDropped(
                        QStringLiteral("metadata ") + block.attribute(QStringLiteral("owner")));
            }
        } else if (tag == desc) {
            if (!isMain)
                report.addDropped(QStringLiteral("element desc"));
        } else if (isFolder && tag == QLatin1String("alias")) {
            report.addSkipped(QStringLiteral("alias"));
        } else if (isFolder) {
            report.addSkipped(QStringLiteral("unknown element ") + tag);
        } else {
            report.addDropped(QStringLiteral("element ") + tag);
        }
    }
}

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
    if (!main.isNull())
        reportLeftOut(reportToFill(), main, true);
    traverse(VelBookmarkGroup(main));
}

QString VelXBELBookmarkImporterImpl::findDefaultLocation(bool) const
{
    return QString();
}

void VelXBELBookmarkImporterImpl::visit(const VelBookmark &bookmark)
{
    if (bookmark.isSeparator()) {
        Q_EMIT newSeparator();
        return;
    }
    Q_EMIT newBookmark(bookmark.fullText(), bookmark.urlText(), QString());
    reportLeftOut(reportToFill(), bookmark.internalElement(), false);
}

void VelXBELBookmarkImporterImpl::visitEnter(const VelBookmarkGroup &group)
{
    Q_EMIT newFolder(group.fullText(), false, QString());
    reportLeftOut(reportToFill(), group.internalElement(), false);
}

void VelXBELBookmarkImporterImpl::visitLeave(const VelBookmarkGroup &)
{
    Q_EMIT endFolder();
}
