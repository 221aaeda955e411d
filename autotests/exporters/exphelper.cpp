// A child process for the export tests, so that faults can be injected into
// it alone:
//
//   exphelper <format> <destination> <count>
//
// exports count bookmarks "b0", "b1", ... with long URLs in format "netscape",
// "opera" or "favorites". The exit code is 1 when the exporter reported that
// it could not write, 0 otherwise; stdout gets "error <code>" with the code of
// its error().
#include <velbookmarkgroup.h>
#include <veliebookmarkexporterimpl.h>
#include <velnsbookmarkexporterimpl.h>
#include <veloperabookmarkexporterimpl.h>

#include <QCoreApplication>
#include <QDomDocument>
#include <QUrl>

#include <cstdio>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;

    QDomDocument doc;
    doc.appendChild(doc.createElement(QStringLiteral("xbel")));
    VelBookmarkGroup root(doc.documentElement());
    const QString padding(200, QLatin1Char('p'));
    for (int i = 0, count = args.at(3).toInt(); i < count; ++i) {
        root.addBookmark(QStringLiteral("b%1").arg(i),
            QUrl(QStringLiteral("http://new.example/%1/").arg(i) + padding), QString());
    }

    const QString format = args.at(1);
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    if (format == QLatin1String("netscape"))
        exporter.reset(new VelNSBookmarkExporterImpl(args.at(2)));
    else if (format == QLatin1String("opera"))
        exporter.reset(new VelOperaBookmarkExporterImpl(args.at(2)));
    else if (format == QLatin1String("favorites"))
        exporter.reset(new VelIEBookmarkExporterImpl(args.at(2)));
    else
        return 2;
    exporter->write(root);
    std::printf("error %d\n", int(exporter->error()));
    std::fprintf(stderr, "reason %s\n", qPrintable(exporter->errorString()));
    return exporter->error() == VelError::NoError ? 0 : 1;
}
