#ifndef VELIMPORTJSON_P_H
#define VELIMPORTJSON_P_H

#include <QJsonDocument>

namespace VelImportJson {

// QJsonDocument::fromJson, for the importers of browsers' JSON files.
QJsonDocument parse(const QByteArray &json, QJsonParseError *error);

} // namespace VelImportJson

#endif
