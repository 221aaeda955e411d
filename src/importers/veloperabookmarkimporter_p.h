#ifndef VELOPERABOOKMARKIMPORTER_P_H
#define VELOPERABOOKMARKIMPORTER_P_H

#include "velimportevents_p.h"

#include <velbookmarkgrouptraverser.h>
#include <velimportreport.h>
#include <velresult.h>

#include <QString>
#include <QTextStream>

// Reads an Opera hotlist and reports its records as importer events, and
// what it leaves out of them to report. The public importer forwards these
// signals as its own.
class VelOperaBookmarkImporter : public VelImportEvents
{
    Q_OBJECT
public:
    VelOperaBookmarkImporter(const QString &fileName, VelImportReport &report);

    VelStatus parseBookmarks();

private:
    QString m_fileName;
    VelImportReport &m_report;
};

// Builds the hotlist text of a folder's subtree.
class OperaExporter : public VelBookmarkGroupTraverser
{
public:
    OperaExporter();

    QString generate(const VelBookmarkGroup &parent);

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &group) override;
    void visitLeave(const VelBookmarkGroup &group) override;

private:
    QString m_output;
    QTextStream m_stream;
};

#endif
