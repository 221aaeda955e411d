#ifndef VELOPERABOOKMARKIMPORTER_P_H
#define VELOPERABOOKMARKIMPORTER_P_H

#include <velbookmarkgrouptraverser.h>
#include <velbookmarkimporterbase.h>
#include <velimportreport.h>
#include <velresult.h>

#include <QString>
#include <QTextStream>

// Reads an Opera hotlist and reports its records as the events of importer,
// emitted on it directly (a forwarding signal would cost a second dispatch
// for every entry), and what it leaves out of them to report.
class VelOperaBookmarkImporter
{
public:
    VelOperaBookmarkImporter(
        VelBookmarkImporterBase *importer, const QString &fileName, VelImportReport &report);

    VelStatus parseBookmarks();

private:
    VelBookmarkImporterBase *m_importer;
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
