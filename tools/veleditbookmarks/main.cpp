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
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTextStream>
#include <QTranslator>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "veleditbookmarks: " << message << Qt::endl;
    return 1;
}

// The command line as the manager passes it. Read before any window system
// is asked for, so that --help and bad input work without a display.
struct CommandLine
{
    QString caption;
    bool browser = true;
    QString name;
    // Empty, or checked by parse() to be steps like /0/3; main() tests whether the entry exists.
    QString address;
    // The folder for the screenshots; when it is not empty, main() runs the tour instead of the
    // editor.
    QString tour;
    // Absolute once parse() has set it; empty stands for the user's own collection.
    QString path;
};

// Fills line and returns 0, or returns the exit code for bad input, after which line may be half
// filled. The help and version texts end the process from in here. Paths and addresses are tested
// as far as that works without opening the collection.
int parse(const QStringList &arguments, CommandLine *line)
{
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

    // parse() rather than process(), which would print errors and exit by itself. This way errors
    // go through fail(), but help and version have to be handled here.
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(0);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        return fail(EditorWindow::tr("one collection file at most, not %1").arg(files.size()));
    if (!files.isEmpty()) {
        const QFileInfo info(files.first());
        // A collection that was never saved has no file yet; its folder must exist.
        if (info.isDir())
            return fail(
                EditorWindow::tr("\"%1\" is a folder, not a bookmark file").arg(files.first()));
        // A new file in an existing folder passes; a path whose folder is missing too does not.
        if (!info.exists() && !info.absoluteDir().exists())
            return fail(EditorWindow::tr("no such file or folder: \"%1\"").arg(files.first()));
        if (info.exists() && !info.isReadable())
            return fail(EditorWindow::tr("cannot read \"%1\"").arg(files.first()));
        line->path = info.absoluteFilePath();
    }
    line->caption = parser.value(caption);
    line->browser = !parser.isSet(noBrowser);
    line->name = parser.value(name);
    line->tour = parser.value(tour);
    // The tour copies the file it is given, so the fallback to the user's own collection does not
    // apply to it.
    if (parser.isSet(tour) && line->path.isEmpty())
        return fail(EditorWindow::tr("the tour needs a collection file"));
    if (parser.isSet(address)) {
        // One or more groups of a slash and digits: /0 and /0/3 pass, while 0/3, /0/ and an empty
        // text do not.
        static const QRegularExpression syntax(QStringLiteral("^(/[0-9]+)+$"));
        line->address = parser.value(address);
        if (!syntax.match(line->address).hasMatch())
            return fail(EditorWindow::tr("not an address: \"%1\" (addresses look like /0/3)")
                            .arg(line->address));
    }
    return 0;
}

// Has to run before parse(), because the parser prints these in its version text.
void name()
{
    QCoreApplication::setApplicationName(QStringLiteral("veleditbookmarks"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEL_EDITOR_VERSION));
}

} // namespace

int main(int argc, char **argv)
{
    CommandLine line;
    {
        // Lives in a block of its own, as Qt allows one application object at a time: it has to be
        // gone before QApplication is made.
        QCoreApplication core(argc, argv);
        name();
        if (const int code = parse(QCoreApplication::arguments(), &line))
            return code;
    }

    QApplication app(argc, argv);
    name();
    // Qt's own texts (standard buttons) in the user's language, where installed.
    QTranslator qtTexts;
    // installTranslator() does not take ownership, so qtTexts stays in the scope of main() until
    // the event loop has ended. Without a file for the language, Qt's texts stay as they are.
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QApplication::setApplicationDisplayName(EditorWindow::tr("Bookmark Editor"));
    if (!line.tour.isEmpty())
        return runTour(line.tour, line.path);

    // The name counts only together with a file; without one it is ignored.
    VelBookmarkManager *manager = line.path.isEmpty()
        ? VelBookmarkManager::userBookmarksManager()
        : VelBookmarkManager::managerForFile(line.path, line.name);
    // Failures are shown by the window, without stopping the editor.
    manager->setAutoErrorHandlingEnabled(false, nullptr);

    EditorOptions options;
    options.caption = line.caption;
    options.browser = line.browser;
    options.address = line.address;
    if (!options.address.isEmpty()) {
        // Each step is checked here, so that a missing entry is no warning.
        QDomElement at = manager->root().internalElement();
        // Skipping empty parts drops the one before the leading slash: /0/3 gives 0 and 3, so the
        // loop moves to the root's first entry and then to that entry's fourth.
        const QStringList steps = options.address.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString &step : steps) {
            bool ok = false;
            // The syntax check lets a run of digits of any length through; ok turns false when the
            // number does not fit an int. Positions count from 0, so one equal to the size is
            // already missing.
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
