#include "velbookmark.h"
#include "velurlmimedata.h"
#include "velxmlguard_p.h"
#include "velxmlwriter_p.h"

#include <QMimeData>

namespace {
const QString xbelFormat = QStringLiteral("application/x-xbel");
}

VelBookmark::List::List() = default;

void VelBookmark::List::populateMimeData(QMimeData *mimeData) const
{
    if (!mimeData)
        return;
    QDomDocument document(QStringLiteral("xbel"));
    QDomElement root = document.createElement(QStringLiteral("xbel"));
    document.appendChild(root);

    QList<QUrl> urls;
    urls.reserve(size());
    for (const VelBookmark &bookmark : *this) {
        urls.append(bookmark.url());
        root.appendChild(bookmark.internalElement().cloneNode(true));
    }
    mimeData->setUrls(urls);
    mimeData->setData(xbelFormat, VelXmlWriter::toXml(document));
}

bool VelBookmark::List::canDecode(const QMimeData *mimeData)
{
    return mimeData && (mimeData->hasFormat(xbelFormat) || mimeData->hasUrls());
}

QStringList VelBookmark::List::mimeDataTypes()
{
    return QStringList{xbelFormat} + VelUrlMimeData::mimeDataTypes();
}

VelBookmark::List VelBookmark::List::fromMimeData(const QMimeData *mimeData,
                                                  QDomDocument &document)
{
    List bookmarks;
    if (!mimeData)
        return bookmarks;
    const QByteArray payload = mimeData->data(xbelFormat);
    if (!payload.isEmpty()) {
        // The payload comes from another program: parsed without trust, and
        // what was read before an error is kept.
        VelXmlGuard::setContent(document, payload);
        const QDomElement root = document.documentElement();
        for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling())
            bookmarks.append(VelBookmark(child.toElement()));
        return bookmarks;
    }
    const QList<QUrl> urls =
        VelUrlMimeData::urlsFromMimeData(mimeData, VelUrlMimeData::DecodeOptions(1), nullptr);
    for (const QUrl &url : urls)
        bookmarks.append(standaloneBookmark(url.toDisplayString(), url, QString()));
    return bookmarks;
}
