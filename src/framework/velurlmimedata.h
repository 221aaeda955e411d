#ifndef VELURLMIMEDATA_H
#define VELURLMIMEDATA_H

#include <velbookmarks_export.h>

#include <QList>
#include <QMap>
#include <QStringList>
#include <QUrl>

class QMimeData;

/// URL lists in mime data, in the standard "text/uri-list" format.
namespace VelUrlMimeData {

typedef QMap<QString, QString> MetaDataMap;

enum DecodeOption {
    PreferLocalUrls = 0, // the URLs as they stand in the list
    PreferVelUrls = 1, // the same: this layer keeps a single list
};
Q_DECLARE_FLAGS(DecodeOptions, DecodeOption)

/// The mime formats under which URL lists are stored.
VELBOOKMARKS_EXPORT QStringList mimeDataTypes();

/// Stores urls in mimeData as a "text/uri-list", in order.
VELBOOKMARKS_EXPORT void setUrls(const QList<QUrl> &urls, QMimeData *mimeData);

/// The URLs mimeData carries, in order. Comment lines (starting with "#") and
/// empty lines of the list are not URLs. metaData, when given, receives nothing:
/// this layer carries no metadata beside the list.
VELBOOKMARKS_EXPORT QList<QUrl> urlsFromMimeData(const QMimeData *mimeData,
    DecodeOptions decodeOptions = PreferVelUrls, MetaDataMap *metaData = nullptr);

} // namespace VelUrlMimeData

Q_DECLARE_OPERATORS_FOR_FLAGS(VelUrlMimeData::DecodeOptions)

#endif
