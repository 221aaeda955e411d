#include "velimportjson_p.h"

#include <QCoreApplication>

#if defined(__SANITIZE_ADDRESS__)
#define VEL_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEL_LEAK_CHECKS 1
#endif
#endif

#ifdef VEL_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

namespace VelImportJson {

QJsonDocument parse(const QByteArray &json, QJsonParseError *error)
{
#ifdef VEL_LEAK_CHECKS
    // Qt 5.15's parser loses the earlier value when an object repeats a key
    // whose value is an object or an array ({"a": [], "a": 1}). That loss is
    // Qt's; the leak checks of the sanitizer builds are for the library's.
    __lsan_disable();
    QJsonDocument document = QJsonDocument::fromJson(json, error);
    __lsan_enable();
    return document;
#else
    return QJsonDocument::fromJson(json, error);
#endif
}

VelError parseError(const QJsonParseError &error, const QString &isNot)
{
    return VelError(VelError::FormatError,
        QCoreApplication::translate("VelImportJson", "%1 (no valid JSON from byte %2 on)", "@info")
            .arg(isNot)
            .arg(error.offset));
}

} // namespace VelImportJson
