#ifndef VELFUZZ_H
#define VELFUZZ_H

// Shared by the fuzz targets: one application object for the whole run, a
// private scratch directory, and checks that what a reader produced is usable.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>

class QDomDocument;
class QDomElement;
class QDomNode;
class VelBookmarkGroup;
class VelBookmarkImporterBase;

namespace VelFuzz {

// Makes the application object (no GUI), points HOME and the XDG directories
// into a private temporary directory (removed at exit) and silences Qt's log
// unless VEL_FUZZ_VERBOSE is set. Call from LLVMFuzzerInitialize.
void initialize(int *argc, char ***argv);

// A scratch directory inside that home; on tmpfs (/dev/shm) when there is one.
QString scratchDir();

// Writes data to the scratch file relativePath, replacing it; returns its path.
QString writeScratchFile(const QString &relativePath, const uint8_t *data, size_t size);

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), int(size));
}

inline QString writeScratchFile(const QString &relativePath, const QByteArray &data)
{
    return writeScratchFile(
        relativePath, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

// The folder nesting limit of the XML targets' deep runs: no input under the
// size cap could nest past the library's own limit.
constexpr int loweredNestingLimit = 24;

// For the targets that read XML: runs body on the input, then once more on the
// input followed by a fixed document that nests folders just past the nesting
// limit, lowered to loweredNestingLimit for that run. The input is then the
// prolog of a deep document, and whatever it opens there (a document type
// with an internal subset, comments, instructions, literals) must not hide
// the nesting from the library's check: walk fails on any folder deeper than
// the limit in force. Last, the input as the prolog of a small document that
// references an entity "e": no declaration in the input may be expanded.
void runAlsoAsProlog(const uint8_t *data, size_t size, void (*body)(const QByteArray &input));

// Reports that an input broke a rule. Under libFuzzer: prints it and aborts,
// so that the input is kept; in the replaying test: hands it to the handler set
// below and returns.
void fail(const char *what, const QString &detail = QString());

using FailureHandler = void (*)(const QString &message);
void setFailureHandler(FailureHandler handler);

// A target's body, run once per input.
using Target = void (*)(const uint8_t *data, size_t size);

// The targets compiled into a replaying test, by name.
struct TargetRegistration
{
    TargetRegistration(const char *name, Target target);
};
QList<QPair<QString, Target>> registeredTargets();

// Calls visit for every element below top, in document order.
void forEachElement(const QDomNode &top, const std::function<void(const QDomElement &)> &visit);
// Every node below top, in document order.
void forEachNode(const QDomNode &top, const std::function<void(const QDomNode &)> &visit);

// Reads every entry below group the way a menu, the dialog or a save does, and
// checks that no folder nests deeper than the nesting limit in force.
void walk(const VelBookmarkGroup &group);

// What a save must keep of a document: its elements, by tag name, and every
// attribute and text as the saved file carries them.
struct Census
{
    int elements = 0;
    int bookmarks = 0;
    int folders = 0;
    int separators = 0;
    QString texts;

    explicit Census(const QDomDocument &document);
    bool operator==(const Census &other) const;
    QString toString() const;
};

// The document as the library saves it must be well-formed XML that the
// library reads back whole (the same census). Fails otherwise; a
// document without a root element passes.
void checkSavable(const QDomDocument &document);

// The bytes parsed on several threads (cut as finely as they allow) must read
// as one plain parse reads them: result, error and position, tree, and the
// position of every node. Fails otherwise.
void checkParallelRead(const QByteArray &bytes);

// Runs importer on path into two sinks at once: one that only counts the
// events, and the DOM builder on a fresh collection. Checks that the
// collection holds every bookmark and separator the importer announced, nests
// no deeper than the library's limit, and can be saved and read back; with
// alsoExport, checkExports too.
void import(VelBookmarkImporterBase &importer, const QString &path, bool alsoExport = false);

// Writes the collection below root through the Netscape, Opera and favorites
// exporters and reads each back: the same bookmarks, folders and separators
// must arrive (the hotlist writes a separator as a bookmark), and the
// favorites export writes nothing outside its destination directory. Small
// collections only, to keep each run short.
void checkExports(const VelBookmarkGroup &root);

} // namespace VelFuzz

// VEL_FUZZ_TARGET(name) { ... uses data and size ... } defines a target: the
// libFuzzer entry points in a fuzz build, a registered function when compiled
// into the test that replays the kept inputs (VEL_FUZZ_REPLAY).
#define VEL_FUZZ_BODY(name) velFuzzTarget_##name
#ifdef VEL_FUZZ_REPLAY
#define VEL_FUZZ_TARGET(name)                                                                      \
    static void VEL_FUZZ_BODY(name)(const uint8_t *data, size_t size);                             \
    static const VelFuzz::TargetRegistration velFuzzRegistration_##name(                           \
        #name, VEL_FUZZ_BODY(name));                                                               \
    static void VEL_FUZZ_BODY(name)(const uint8_t *data, size_t size)
#else
#define VEL_FUZZ_TARGET(name)                                                                      \
    static void VEL_FUZZ_BODY(name)(const uint8_t *data, size_t size);                             \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                   \
    {                                                                                              \
        VelFuzz::initialize(argc, argv);                                                           \
        return 0;                                                                                  \
    }                                                                                              \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)                        \
    {                                                                                              \
        VEL_FUZZ_BODY(name)(data, size);                                                           \
        return 0;                                                                                  \
    }                                                                                              \
    static void VEL_FUZZ_BODY(name)(const uint8_t *data, size_t size)
#endif

#endif
