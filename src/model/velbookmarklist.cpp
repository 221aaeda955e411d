#include "velbookmark.h"
#include "velurlmimedata.h"
#include "velxbelnames_p.h"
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
    const QString xbel = QLatin1String(VelXbel::Xbel);
    QDomDocument document(xbel);
    QDomElement root = document.createElement(xbel);
    document.appendChild(root);

    // The URL list holds parsed URLs, which QUrl encodes anew (a keyword
    // search's "%s" becomes "%25s"): the plain text, which a pasted location
    // is read from, carries the URLs as stored.
    QList<QUrl> urls;
    urls.reserve(size());
    QStringList texts;
    for (const VelBookmark &bookmark : *this) {
        urls.append(bookmark.url());
        const QString text = bookmark.urlText();
        if (!text.isEmpty())
            texts.append(text);
        QDomElement copy = bookmark.internalElement().cloneNode(true).toElement();
        root.appendChild(copy);
        // The payload is a document of its own: namespace-aware readers need
        // the prefixes its copies use declared in it.
        if (!copy.isNull())
            VelXmlText::declareUsedPrefixes(root, copy, bookmark.internalElement());
    }
    mimeData->setUrls(urls);
    if (!texts.isEmpty())
        mimeData->setText(texts.join(QLatin1Char('\n')));
    mimeData->setData(xbelFormat, VelXmlWriter::toXml(document));
}

bool VelBookmark::List::canDecode(const QMimeData *mimeData)
{
    return mimeData && (mimeData->hasFormat(xbelFormat) || mimeData->hasUrls());
}

QStringList VelBookmark::List::mimeDataTypes()
{
    return QStringList { xbelFormat } + VelUrlMimeData::mimeDataTypes();
}

VelBookmark::List VelBookmark::List::fromMimeData(const QMimeData *mimeData, QDomDocument &document)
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
        // Entries are elements: comments, text and instructions between them
        // are no bookmarks.
        for (QDomElement child = root.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            bookmarks.append(VelBookmark(child));
        return bookmarks;
    }
    const QList<QUrl> urls
        = VelUrlMimeData::urlsFromMimeData(mimeData, VelUrlMimeData::DecodeOptions(1), nullptr);
    for (const QUrl &url : urls)
        bookmarks.append(standaloneBookmark(url.toDisplayString(), url, QString()));
    return bookmarks;
}
