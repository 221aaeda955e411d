#ifndef VELXMLGUARD_P_H
#define VELXMLGUARD_P_H

#include <velbookmarks_export.h>

#include <QByteArray>
#include <QString>

class QDomDocument;

// Reading XML that other programs wrote, without trusting it. Qt's DOM code
// recurses over the tree, so a document nested deeper than the library's limit
// is refused on its bytes, before any parser sees it; entity declarations are
// only taken from a bounded internal subset and nothing outside the bytes is
// ever opened.
namespace VelXmlGuard {

// Whether data nests "folder" elements more than maxFolderDepth deep, or any
// elements more than a few levels below that (room for the titles and metadata
// of the deepest folder's entries). One pass over the bytes, entities that the
// document declares included.
VELBOOKMARKS_EXPORT bool exceedsNestingLimit(const QByteArray &data, int maxFolderDepth);

// Parses data into document as QDomDocument::setContent without namespace
// processing does, keeping whatever was read before an error. A document that
// exceeds the nesting limit (VelBookmark::MaxNestingDepth folder levels) is
// refused before any parser sees it: document is left empty, the result is
// false and errorMessage says so. External entities and DTDs are never read,
// entity declarations are ignored, and a reference to any entity but the five
// predefined ones is kept as its plain text ("&name;"), so that whatever is
// read can be written back as well-formed XML; entityReferencesKept, when
// given, says whether there was any.
VELBOOKMARKS_EXPORT bool setContent(QDomDocument &document, const QByteArray &data,
                                    QString *errorMessage = nullptr, int *errorLine = nullptr,
                                    int *errorColumn = nullptr,
                                    bool *entityReferencesKept = nullptr);

} // namespace VelXmlGuard

// Writing XML: characters that XML 1.0 cannot carry.
namespace VelXmlText {

// Whether text holds characters XML 1.0 cannot carry (C0 controls other than
// tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
VELBOOKMARKS_EXPORT bool needsCleaning(const QString &text);

// text with every such character replaced by U+FFFD.
VELBOOKMARKS_EXPORT QString cleaned(const QString &text);

} // namespace VelXmlText

#endif
