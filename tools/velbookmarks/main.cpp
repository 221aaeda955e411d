// velbookmarks: list, edit, import and export a bookmark collection from the
// command line. Built on the library's public API only.

#include "tool.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

using OptionAdder = void (*)(QCommandLineParser &);

void folderOption(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("folder"),
        Tool::tr("The folder (default: the root). Addresses look like /0/2: positions from the "
                 "root."),
        QStringLiteral("ADDRESS") });
}

void listOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("json"), Tool::tr("Print JSON.") });
}

void mvOptions(QCommandLineParser &parser)
{
    parser.addOption(
        { QStringLiteral("after"), Tool::tr("Move after this entry."), QStringLiteral("ADDRESS") });
    parser.addOption({ QStringLiteral("folder"), Tool::tr("Move to the end of this folder."),
        QStringLiteral("ADDRESS") });
}

void editOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("title"), Tool::tr("The new title."), QStringLiteral("T") });
    parser.addOption({ QStringLiteral("url"), Tool::tr("The new URL."), QStringLiteral("U") });
}

// Every command: its name, how it is called, what it does (translated when
// shown), its own options, and the member that runs it.
struct Command
{
    const char *name;
    const char *syntax;
    const char *summary;
    OptionAdder options;
    int (Tool::*run)();
};

const Command commands[] = {
    { "list", "list [ADDRESS]",
        QT_TRANSLATE_NOOP("Tool",
            "Print the tree below ADDRESS (default: all) with addresses, kinds, titles and URLs."),
        listOptions, &Tool::list },
    { "add", "add TITLE URL", QT_TRANSLATE_NOOP("Tool", "Add a bookmark at the end of a folder."),
        folderOption, &Tool::add },
    { "mkdir", "mkdir TITLE", QT_TRANSLATE_NOOP("Tool", "Add a folder at the end of a folder."),
        folderOption, &Tool::mkdir },
    { "rm", "rm ADDRESS", QT_TRANSLATE_NOOP("Tool", "Remove an entry, with everything below it."),
        nullptr, &Tool::rm },
    { "mv", "mv ADDRESS",
        QT_TRANSLATE_NOOP("Tool", "Move an entry after another one, or to the end of a folder."),
        mvOptions, &Tool::mv },
    { "edit", "edit ADDRESS", QT_TRANSLATE_NOOP("Tool", "Change an entry's title or URL."),
        editOptions, &Tool::edit },
    { "import", "import TYPE PATH",
        QT_TRANSLATE_NOOP("Tool", "Import another program's bookmark file into a folder."),
        folderOption, &Tool::import },
    { "export", "export TYPE PATH",
        QT_TRANSLATE_NOOP("Tool", "Export a folder in another program's format."), folderOption,
        &Tool::exportTo },
    { "visit", "visit URL", QT_TRANSLATE_NOOP("Tool", "Record a visit on every bookmark of URL."),
        nullptr, &Tool::visit },
    { "find", "find TEXT",
        QT_TRANSLATE_NOOP("Tool", "List the entries whose title or URL contains TEXT."), nullptr,
        &Tool::find },
    { "backups", "backups",
        QT_TRANSLATE_NOOP("Tool", "List the earlier versions of the collection, newest first."),
        nullptr, &Tool::backups },
    { "restore", "restore N",
        QT_TRANSLATE_NOOP(
            "Tool", "Make the earlier version N the collection; the current one is kept as one."),
        nullptr, &Tool::restore },
    { "sync", "sync [--setup URL]",
        QT_TRANSLATE_NOOP("Tool",
            "Sync the collection with its WebDAV server once, or set that up with --setup."),
        syncOptions, &Tool::sync },
};

// Commands that change the collection hold its lock from the read to the
// save, so that no other program's save comes in between.
bool changesCollection(const QString &name)
{
    static const QStringList names { QStringLiteral("add"), QStringLiteral("mkdir"),
        QStringLiteral("rm"), QStringLiteral("mv"), QStringLiteral("edit"), QStringLiteral("visit"),
        QStringLiteral("import"), QStringLiteral("restore") };
    return names.contains(name);
}

// Given back however the program ends, also through fail().
VelBookmarkManager *s_lockedManager = nullptr;
void unlockAtExit()
{
    if (s_lockedManager)
        s_lockedManager->unlockCollection();
}

QString summaryOf(const Command &command)
{
    return Tool::tr(command.summary);
}

QString commandList()
{
    QString text = QStringLiteral("Commands:\n");
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QLatin1String(command.syntax), -20)
                    .arg(summaryOf(command));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velbookmarks"));
    installMessageHandler();

    Tool tool;
    QCommandLineParser &parser = tool.parser;
    parser.setApplicationDescription(
        QStringLiteral("Lists, edits, imports and exports a bookmark collection.\n\n")
        + commandList());
    const QCommandLineOption helpOption = parser.addHelpOption();
    parser.addOption({ QStringLiteral("file"),
        QStringLiteral("The collection to work on (default: the user's own)."),
        QStringLiteral("PATH") });
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("The command to run."),
        QStringLiteral("COMMAND [ARGS...]"));

    // A first pass finds the command; its own options are then added and the
    // line parsed again, so that --help shows the command's own help.
    parser.parse(app.arguments());
    const QString name = parser.positionalArguments().value(0);
    const Command *command = nullptr;
    for (const Command &candidate : commands) {
        if (name == QLatin1String(candidate.name))
            command = &candidate;
    }
    if (!command) {
        if (name.isEmpty())
            parser.showHelp(parser.isSet(helpOption) ? 0 : 1);
        fail(QStringLiteral("unknown command \"%1\" (see velbookmarks --help)").arg(name));
    }

    parser.clearPositionalArguments();
    parser.setApplicationDescription(summaryOf(*command));
    parser.addPositionalArgument(
        QLatin1String(command->name), QString(), QLatin1String(command->syntax));
    if (command->options)
        command->options(parser);
    if (name == QLatin1String("import")) {
        parser.setApplicationDescription(summaryOf(*command) + QStringLiteral("\nTypes: ")
            + importerTypes().join(QLatin1String(", ")));
    } else if (name == QLatin1String("export")) {
        parser.setApplicationDescription(
            summaryOf(*command) + QStringLiteral("\nTypes: netscape, mozilla, opera, ie"));
    }
    if (!parser.parse(app.arguments()))
        fail(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);

    if (parser.isSet(QStringLiteral("file"))) {
        const QString path = QFileInfo(parser.value(QStringLiteral("file"))).absoluteFilePath();
        tool.manager = VelBookmarkManager::managerForFile(path, QStringLiteral("velbookmarks"));
    } else {
        tool.manager = VelBookmarkManager::userBookmarksManager();
    }
    tool.manager->setAutoErrorHandlingEnabled(false, nullptr);
    if (changesCollection(name)) {
        if (!tool.manager->lockCollection())
            fail(QStringLiteral("collection \"%1\" is locked by another program")
                     .arg(tool.manager->path()));
        s_lockedManager = tool.manager;
        std::atexit(unlockAtExit);
    }
    tool.root(); // reads the file now, so that its problems are known before any edit
    const int code = (tool.*(command->run))();
    out().flush();
    unlockAtExit();
    s_lockedManager = nullptr;
    return code;
}
