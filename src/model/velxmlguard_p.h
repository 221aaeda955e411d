#ifndef VELXMLGUARD_P_H
#define VELXMLGUARD_P_H

#include <velbookmarksglobal_p.h>
#include <velresult.h>

#include <QByteArray>
#include <QString>

class QDomDocument;
class QDomElement;

// Reading XML that other programs wrote, without trusting it. Qt's DOM code
// recurses over the tree, so a document nested deeper than the library's limit
// is refused on its bytes, before any parser sees it; entity declarations are
// only taken from a bounded internal subset and nothing outside the bytes is
// ever opened.
namespace VelXmlGuard {

// Whether data nests "folder" elements more than maxFolderDepth deep, or any
// elements more than a few levels below that (room for the titles and metadata
// of the deepest folder's entries). One pass over the bytes that reads the
// document type's internal subset by XML's rules, so that nothing in it hides
// the elements after it; entities are never expanded (setContent drops their
// declarations).
VELBOOKMARKS_AUTOTEST_EXPORT bool exceedsNestingLimit(const QByteArray &data, int maxFolderDepth);

// The folder nesting limit that setContent applies: VelBookmark::MaxNestingDepth
// unless lowered. The fuzz targets lower it for some runs, so that documents
// nested past it fit in their inputs; nothing else changes it.
VELBOOKMARKS_AUTOTEST_EXPORT int nestingLimit();
VELBOOKMARKS_AUTOTEST_EXPORT void setNestingLimit(int maxFolderDepth);

// Parses data into document as QDomDocument::setContent without namespace
// processing does, keeping whatever was read before an error. A document that
// exceeds the nesting limit (nestingLimit() folder levels) is refused before
// any parser sees it: document is left empty, the result is false and
// errorMessage says so. Character references name their character also beyond
// U+FFFF. External entities and DTDs are never read,
// entity declarations are ignored, and a reference to any entity but the five
// predefined ones is kept as its plain text ("&name;"), so that whatever is
// read can be written back as well-formed XML; entityReferencesKept, when
// given, says whether there was any.
VELBOOKMARKS_AUTOTEST_EXPORT bool setContent(QDomDocument &document, const QByteArray &data,
    QString *errorMessage = nullptr, int *errorLine = nullptr, int *errorColumn = nullptr,
    bool *entityReferencesKept = nullptr);

// The same with the outcome as a result: FormatError with the parser's message
// and the line and column, or TooLargeError for a document nested too deep.
VELBOOKMARKS_AUTOTEST_EXPORT VelStatus parse(
    QDomDocument &document, const QByteArray &data, bool *entityReferencesKept = nullptr);

} // namespace VelXmlGuard

// Writing XML: characters that XML 1.0 cannot carry, and prefixes that a
// namespace-aware reader needs declared.
namespace VelXmlText {

// Binds prefix to uri on the top element of element's tree, unless element or
// one of its ancestors binds the prefix already. Files written by other
// programs often lack the declarations of the prefixes the library writes.
VELBOOKMARKS_AUTOTEST_EXPORT void declarePrefix(
    const QDomElement &element, const QString &prefix, const QString &uri);

// Declares on root the prefixes that copy, a deep copy of source now below
// root, uses in its tag and attribute names: each bound as source's tree binds
// it, or, for the library's own prefixes ("bookmark", "mime"), to their URIs.
// Where root binds a prefix otherwise already, the declaration goes on copy.
VELBOOKMARKS_AUTOTEST_EXPORT void declareUsedPrefixes(
    QDomElement &root, QDomElement &copy, const QDomElement &source);

// Whether text holds characters XML 1.0 cannot carry (C0 controls other than
// tab, line feed and carriage return; U+FFFE, U+FFFF; lone surrogates).
VELBOOKMARKS_AUTOTEST_EXPORT bool needsCleaning(const QString &text);

// text with every such character replaced by U+FFFD.
VELBOOKMARKS_AUTOTEST_EXPORT QString cleaned(const QString &text);

} // namespace VelXmlText

#endif
