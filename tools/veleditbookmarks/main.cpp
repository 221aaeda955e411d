// veleditbookmarks: the bookmark editor that hosts start on their collection.
// Built on the library's public API only.

#include "editormodel.h"
#include "editorwindow.h"
#include "tour.h"

#include <velbookmarks.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "veleditbookmarks: " << message << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("veleditbookmarks"));
    QApplication::setApplicationVersion(QStringLiteral(VEL_EDITOR_VERSION));
    QApplication::setApplicationDisplayName(EditorWindow::tr("Bookmark Editor"));

    QCommandLineParser parser;
    parser.setApplicationDescription(EditorWindow::tr("Edits a bookmark collection."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption caption(QStringLiteral("customcaption"),
        EditorWindow::tr("The title of the window."), EditorWindow::tr("caption"));
    const QCommandLineOption noBrowser(QStringLiteral("nobrowser"),
        EditorWindow::tr("Leave out the commands of a web browser, such as opening in a new tab."));
    const QCommandLineOption name(QStringLiteral("dbusObjectName"),
        EditorWindow::tr("The name of the collection."), EditorWindow::tr("name"));
    const QCommandLineOption address(QStringLiteral("address"),
        EditorWindow::tr("Show the entry at this address, such as /0/3."),
        EditorWindow::tr("address"));
    const QCommandLineOption tour(QStringLiteral("tour"),
        EditorWindow::tr("Go through the editor's commands and save a screenshot of each in dir."),
        EditorWindow::tr("dir"));
    parser.addOptions({ caption, noBrowser, name, address, tour });
    parser.addPositionalArgument(QStringLiteral("file"),
        EditorWindow::tr("The collection to edit; the user's own one when left out."),
        QStringLiteral("[file]"));

    if (!parser.parse(QApplication::arguments()))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(EditorWindow::tr("one collection file at most, not %1").arg(files.size()));

    QString path;
    if (!files.isEmpty()) {
        const QFileInfo info(files.first());
        // A collection that was never saved has no file yet; its folder must exist.
        if (info.isDir())
            return fail(
                EditorWindow::tr("\"%1\" is a folder, not a bookmark file").arg(files.first()));
        if (!info.exists() && !info.absoluteDir().exists())
            return fail(EditorWindow::tr("no such file or folder: \"%1\"").arg(files.first()));
        if (info.exists() && !info.isReadable())
            return fail(EditorWindow::tr("cannot read \"%1\"").arg(files.first()));
        path = info.absoluteFilePath();
    }

    if (parser.isSet(tour)) {
        if (path.isEmpty())
            return fail(EditorWindow::tr("the tour needs a collection file"));
        return runTour(parser.value(tour), path);
    }

    VelBookmarkManager *manager = path.isEmpty()
        ? VelBookmarkManager::userBookmarksManager()
        : VelBookmarkManager::managerForFile(path, parser.value(name));
    // Failures are shown by the window, without stopping the editor.
    manager->setAutoErrorHandlingEnabled(false, nullptr);

    EditorOptions options;
    options.caption = parser.value(caption);
    options.browser = !parser.isSet(noBrowser);
    if (parser.isSet(address)) {
        static const QRegularExpression syntax(QStringLiteral("^(/[0-9]+)+$"));
        options.address = parser.value(address);
        if (!syntax.match(options.address).hasMatch())
            return fail(EditorWindow::tr("not an address: \"%1\" (addresses look like /0/3)")
                            .arg(options.address));
        // Each step is checked here, so that a missing entry is no warning.
        QDomElement at = manager->root().internalElement();
        const QStringList steps = options.address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &step : steps) {
            bool ok = false;
            const int position = step.toInt(&ok);
            const QList<QDomElement> entries = EditorModel::entries(at);
            if (!ok || position >= entries.size())
                return fail(
                    EditorWindow::tr("no entry at \"%1\" in the collection").arg(options.address));
            at = entries.at(position);
        }
    }

    EditorWindow window(manager, options);
    window.show();
    return app.exec();
}
