#ifndef VELXMLWRITER_P_H
#define VELXMLWRITER_P_H

#include <velbookmarksglobal_p.h>

#include <QByteArray>

class QDomDocument;
class QDomNode;

// The library's one XML writer, for collections, the toolbar cache and the
// clipboard payload. It writes what Qt's DOM writes (indentation, escaping,
// declaration, doctype, comments, instructions, CDATA), with two differences:
// every element's attributes come sorted by name, in code-point order, where
// Qt writes them in an order that differs from process to process; and
// characters XML 1.0 cannot carry (controls other than tab, line feed and
// carriage return, U+FFFE, U+FFFF, lone surrogates) are written as U+FFFD.
// The output is UTF-8. The tree is walked without recursion, so any depth
// that fits in memory is written. A large document is written on the
// library's threads, a run of siblings each, which only read the tree.
namespace VelXmlWriter {

// document as QDomDocument::toByteArray(indent) writes it. The caller's
// thread waits for the threads that help: nothing may change the tree
// meanwhile, as with any read.
VELBOOKMARKS_AUTOTEST_EXPORT QByteArray toXml(const QDomDocument &document, int indent = 1);

// node with its subtree as `QTextStream << node` writes it: one level deep,
// with a line end after it unless text follows it; empty for a null node.
VELBOOKMARKS_AUTOTEST_EXPORT QByteArray nodeToXml(const QDomNode &node, int indent = 1);

// For tests and benchmarks: the fewest nodes of a root element worth writing
// on several threads, and the number of threads (at most eight). Values of
// zero or less restore the defaults: 2048 nodes, and a thread per CPU the
// process may use.
VELBOOKMARKS_AUTOTEST_EXPORT void setTuning(int minimumNodes, int threads);

} // namespace VelXmlWriter

#endif
