#ifndef VELBOOKMARKIMPORTERBASE_P_H
#define VELBOOKMARKIMPORTERBASE_P_H

#include "velbookmarkimporterbase.h"

#include <functional>
#include <vector>

class VelBookmarkImporterBasePrivate
{
public:
    QString fileName;
    VelError error;
    VelImportReport report;
    // Set while a parse() runs that tells its sinks when its events are
    // over: until then a sink may still be building what they gave.
    bool sinksFinishedAtEnd = false;
    // What the sinks do when the events are over, once.
    std::vector<std::function<void()>> atEnd;
};

// Held by an importer's parse() from its first event to its return: when it
// goes, every sink connected has finished its work on the events, so the
// collection is complete when parse() returns, however it returns.
class VelImportParseScope
{
public:
    explicit VelImportParseScope(VelBookmarkImporterBase *importer);
    ~VelImportParseScope();

private:
    Q_DISABLE_COPY(VelImportParseScope)
    VelBookmarkImporterBasePrivate *const d;
};

#endif
