#include "veloperabookmarkimporter_p.h"
#include "veloperabookmarkexporterimpl.h"
#include "veloperabookmarkimporterimpl.h"

#include "velbookmarkgroup.h"
#include "velbookmarkslog_p.h"
#include "velfilewriter_p.h"
#include "velimportdialogs_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

VelOperaBookmarkImporter::VelOperaBookmarkImporter(const QString &fileName)
    : m_fileName(fileName)
{
}

void VelOperaBookmarkImporter::parseBookmarks()
{
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;

    // Hotlists are UTF-8 whatever their options line says.
    QTextStream stream(&file);
    stream.setCodec("UTF-8");

    QString type;
    QString name;
    QString url;

    // A record ends at an empty line; the end of the file ends one too, so
    // that a hotlist without a trailing empty line keeps its last entry.
    auto endRecord = [&] {
        if (type.isNull())
            return;
        if (type == QLatin1String("URL"))
            Q_EMIT newBookmark(name, url, QString());
        else if (type == QLatin1String("FOLDER"))
            Q_EMIT newFolder(name, false, QString());
        type = QString();
        name = QString();
        url = QString();
    };

    for (int lineNumber = 0; !stream.atEnd(); ++lineNumber) {
        const QString line = stream.readLine().trimmed();
        // The two header lines are not interpreted.
        if (lineNumber < 2)
            continue;
        if (line.isEmpty()) {
            endRecord();
        } else if (line == QLatin1String("-")) {
            Q_EMIT endFolder();
        } else if (line.startsWith(QLatin1Char('#'))) {
            type = line.mid(1);
        } else if (line.startsWith(QLatin1String("NAME="))) {
            name = line.mid(5);
        } else if (line.startsWith(QLatin1String("URL="))) {
            url = line.mid(4);
        }
    }
    endRecord();
}

OperaExporter::OperaExporter()
    : m_stream(&m_output, QIODevice::WriteOnly)
{
    m_stream << "Opera Hotlist version 2.0\n"
             << "Options: encoding = utf8, version=3\n";
    m_stream.flush();
}

QString OperaExporter::generate(const VelBookmarkGroup &parent)
{
    traverse(parent);
    m_stream.flush();
    return m_output;
}

void OperaExporter::visit(const VelBookmark &bookmark)
{
    m_stream << "#URL\n"
             << "\tNAME=" << bookmark.fullText() << '\n'
             << "\tURL=" << bookmark.url().toString() << '\n'
             << '\n';
    m_stream.flush();
}

void OperaExporter::visitEnter(const VelBookmarkGroup &group)
{
    m_stream << "#FOLDER\n"
             << "\tNAME=" << group.fullText() << '\n'
             << '\n';
    m_stream.flush();
}

void OperaExporter::visitLeave(const VelBookmarkGroup &)
{
    m_stream << "-\n"
             << '\n';
    m_stream.flush();
}

VelOperaBookmarkImporterImpl::VelOperaBookmarkImporterImpl() = default;

void VelOperaBookmarkImporterImpl::parse()
{
    VelOperaBookmarkImporter importer(fileName());
    setupSignalForwards(&importer, this);
    importer.parseBookmarks();
}

QString VelOperaBookmarkImporterImpl::findDefaultLocation(bool forSaving) const
{
    const QString filter = forSaving
            ? QCoreApplication::translate("VelOperaBookmarkImporterImpl", "Opera Bookmark Files (*.adr)",
                                          "@item:inlistbox")
            : QCoreApplication::translate("VelOperaBookmarkImporterImpl",
                                          "*.adr|Opera Bookmark Files (*.adr)", "@item:inlistbox");
    return VelImportDialogs::fileName(forSaving, QDir::homePath() + QLatin1String("/.opera"), filter);
}

VelOperaBookmarkExporterImpl::VelOperaBookmarkExporterImpl(const QString &fileName)
    : VelBookmarkExporterBase(fileName)
{
}

void VelOperaBookmarkExporterImpl::write(const VelBookmarkGroup &parent)
{
    const QByteArray content = OperaExporter().generate(parent).toUtf8();
    QString reason;
    if (!VelFileWriter::replaceContent(fileName(), content, &reason))
        qCCritical(VELBOOKMARKS_LOG) << "Can't write to file" << fileName();
}
