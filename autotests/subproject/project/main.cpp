// Sees the public API through the umbrella header alone.
#include <velbookmarks.h>

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("xbel"));
    doc.appendChild(root);
    VelBookmarkGroup group(root);
    const VelBookmark bookmark = group.addBookmark(
        QStringLiteral("Example"), QUrl(QStringLiteral("https://example.com/")), QString());
    // Addresses are positions counted from zero, so the first child of the root is "/0". A wrong
    // address or a library that fails to link both stop the "ok" line.
    if (bookmark.address() != QLatin1String("/0"))
        return 1;
    std::puts("consumer: ok");
    return 0;
}
