#include "velurlmimedata.h"

#include <QMimeData>

namespace {
const QString uriListFormat = QStringLiteral("text/uri-list");
}

QStringList VelUrlMimeData::mimeDataTypes()
{
    return QStringList { uriListFormat };
}

void VelUrlMimeData::setUrls(const QList<QUrl> &urls, QMimeData *mimeData)
{
    if (mimeData)
        mimeData->setUrls(urls);
}

QList<QUrl> VelUrlMimeData::urlsFromMimeData(
    const QMimeData *mimeData, DecodeOptions decodeOptions, MetaDataMap *metaData)
{
    Q_UNUSED(decodeOptions)
    Q_UNUSED(metaData)
    QList<QUrl> urls;
    if (!mimeData || !mimeData->hasFormat(uriListFormat))
        return urls;
    // Read the list ourselves: QMimeData::urls() turns comment lines into
    // relative URLs. Lines end in CRLF by the format, but a bare LF is common.
    const QByteArray data = mimeData->data(uriListFormat);
    const QList<QByteArray> lines = data.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        urls.append(QUrl(QString::fromUtf8(line)));
    }
    return urls;
}
