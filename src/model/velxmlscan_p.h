#ifndef VELXMLSCAN_P_H
#define VELXMLSCAN_P_H

#include <QByteArray>

#include <vector>

// The one pass over the bytes of a document that every read makes before a
// parser sees them. It follows XML's rules for comments, processing
// instructions, CDATA sections, the document type with its internal subset
// and quoted values, and yields what the reading guard checks (nesting depth,
// entity declarations, wide character references) and, when asked, the
// elements near the root at which the parallel reader cuts the content.
namespace VelXmlScan {

// An element in the bytes: start tag [begin, contentBegin), content, end tag
// [contentEnd, end); its name is [begin + 1, nameEnd). A self-closing element
// has contentBegin == contentEnd == end. Children are linked in document order.
struct Element
{
    int begin = 0;
    int nameEnd = 0;
    int contentBegin = 0;
    int contentEnd = -1;
    int end = -1;
    int firstChild = -1;
    int nextSibling = -1;
};

// A character reference ("&#...;") to a character beyond U+FFFF (or beyond
// Unicode), in text or an attribute value: Qt's parser cuts those to 16 bits.
struct Reference
{
    int begin;
    int end;
    uint code;
};

struct Result
{
    // Folders, or elements, nested deeper than the limit; the scan stopped.
    bool tooDeep = false;
    // Byte range of the first internal subset that declares entities, if any.
    int subsetBegin = -1;
    int subsetEnd = -1;
    std::vector<Reference> wideReferences;

    // Filled only when elements were asked for. clean: one root, every
    // construct terminated, every end tag names the element it closes, and
    // nothing but white space, comments, instructions and one document type
    // outside the root. elements: those down to the depth asked for below the
    // root (elements[root]), in document order.
    bool clean = false;
    int root = -1;
    std::vector<Element> elements;
};

// Scans data. maxFolderDepth bounds the nesting of "folder" elements, and of
// any elements a few levels more (room for the entries of the deepest
// folder). With elementDepth >= 0 the elements down to that many levels below
// the root are recorded, and clean is found. With parts > 0 an element below
// the root of at most 1/parts of the root's content (in bytes, rounded down)
// keeps no record of the elements inside it: a cut into that many parts
// never opens it.
Result scan(const QByteArray &data, int maxFolderDepth, int elementDepth = -1, int parts = 0);

} // namespace VelXmlScan

#endif
