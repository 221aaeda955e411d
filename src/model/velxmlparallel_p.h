#ifndef VELXMLPARALLEL_P_H
#define VELXMLPARALLEL_P_H

#include <velbookmarksglobal_p.h>

#include "velxmlscan_p.h"

#include <QByteArray>

class QDomDocument;

// Parsing a large document on several cores into one QDomDocument. The bytes
// are cut at elements below the root (and below large children, down to three
// levels); each slice is parsed on a thread of the library's own pool behind
// the document's prologue and the start tags of its ancestors, so that
// encoding, declarations and positions stay as they are, and the parsed
// subtrees are then moved into the one document. The result is what
// QDomDocument::setContent(data, false) gives, node positions included.
namespace VelXmlParallel {

enum class Outcome {
    Parsed, // document holds the whole tree
    NotSplit, // too small, one core, not UTF-8 or not cut cleanly: document untouched
    SliceFailed, // some part did not parse: document holds a part, parse it whole
};

// How many levels below the root the cuts may reach: the depth of the
// elements a scan records for parse().
constexpr int ElementDepth = 4;

// Whether a parse of size bytes would be cut at all (size and threads).
bool wouldSplit(qint64 size);

// Parses data, without namespace processing, when that gains anything.
VELBOOKMARKS_AUTOTEST_EXPORT Outcome parse(QDomDocument &document, const QByteArray &data);

// How many parts a parse of a large input cuts it into now: for the scan,
// which then records only the elements that such a cut may open.
int sliceCount();

// The same with the scan of data already made, elements to ElementDepth
// included, so that the bytes are not scanned again.
Outcome parse(QDomDocument &document, const QByteArray &data, const VelXmlScan::Result &scan);

// For tests and benchmarks: the smallest input worth splitting, in bytes, and
// the number of threads to use (at most eight, cores or not). Values of zero
// or less restore the defaults: a quarter of a megabyte, and a thread per CPU
// the process may use (see VelCpuCount), so one CPU parses plainly.
VELBOOKMARKS_AUTOTEST_EXPORT void setTuning(qint64 minimumSize, int threads);

// How many threads a parse of a large input would use now.
VELBOOKMARKS_AUTOTEST_EXPORT int threadCount();

// How many parses in this process have ended Parsed: for tests, which see
// through it whether a guarded read was cut.
VELBOOKMARKS_AUTOTEST_EXPORT int parsedCount();

} // namespace VelXmlParallel

#endif
