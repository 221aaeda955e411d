#ifndef VELIMPORTJSON_P_H
#define VELIMPORTJSON_P_H

#include <velbookmarksglobal_p.h>
#include <velerror.h>

#include <QJsonDocument>

namespace VelImportJson {

// QJsonDocument::fromJson, for the importers of browsers' JSON files.
VELBOOKMARKS_AUTOTEST_EXPORT QJsonDocument parse(const QByteArray &json, QJsonParseError *error);

// The failure of parse() for a source that is not what the importer reads:
// FormatError, what it is not and where the text stopped being JSON. The JSON
// parser's own words stay out: they are in English only.
VelError parseError(const QJsonParseError &error, const QString &isNot);

} // namespace VelImportJson

#endif
