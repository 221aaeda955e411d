// velbookmarks: list, edit, import and export a bookmark collection from the
// command line. Built on the library's public API only.

#include "tool.h"

#include <QFileInfo>

#include <cstdlib>

namespace {

using OptionAdder = void (*)(QCommandLineParser &);

// Shared by add, mkdir and export. Because the option has a value name, the parser expects an
// address after it. When the option is left out its value is an empty string, which Tool::entryAt
// takes for the root.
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

void findOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("json"), Tool::tr("Print JSON.") });
    parser.addOption({ QStringLiteral("regex"),
        Tool::tr("TEXT is a regular expression (Perl's kind), matched ignoring case.") });
}

void addOptions(QCommandLineParser &parser)
{
    folderOption(parser);
    parser.addOption({ QStringLiteral("force"),
        Tool::tr("Add the bookmark even when the collection has its URL already.") });
}

void importOptions(QCommandLineParser &parser)
{
    // Not folderOption, because the default differs: without the option Tool::import creates a new
    // folder. Adding both would register the same name twice, which QCommandLineParser refuses.
    parser.addOption({ QStringLiteral("folder"),
        Tool::tr("The folder to import into (default: a new folder \"Imported from\" the "
                 "file's name, at the end). Addresses look like /0/2: positions from the root."),
        QStringLiteral("ADDRESS") });
    parser.addOption({ QStringLiteral("report"),
        Tool::tr("Print the whole import report: what was read, skipped, dropped and changed.") });
    // Wins over --report when both are given, since Tool::import prints the JSON and returns
    // before it looks at the other option.
    parser.addOption({ QStringLiteral("json"), Tool::tr("Print the report as JSON.") });
}

void mvOptions(QCommandLineParser &parser)
{
    // The parser accepts both of these options together as well as neither, so it is up to the
    // command to check the combination.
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
    // Serves the command list, the command's own help and, through Tool::syntax, the usage errors.
    const char *syntax;
    // Stays untranslated in the table. QT_TRANSLATE_NOOP marks it for the context "Tool", which
    // has to be the context that Tool::tr searches in summaryOf.
    const char *summary;
    // Called between the two parses in main; null for a command without options of its own.
    OptionAdder options;
    int (Tool::*run)();
};

// The help lists the commands in this order. A new command that edits the collection also needs
// its name in changesCollection, or main runs it without the lock.
const Command commands[] = {
    { "list", "list [ADDRESS]",
        QT_TRANSLATE_NOOP("Tool",
            "Print the tree below ADDRESS (default: all) with addresses, kinds, titles and URLs."),
        listOptions, &Tool::list },
    { "add", "add TITLE URL", QT_TRANSLATE_NOOP("Tool", "Add a bookmark at the end of a folder."),
        addOptions, &Tool::add },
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
        importOptions, &Tool::import },
    { "export", "export TYPE PATH",
        QT_TRANSLATE_NOOP("Tool", "Export a folder in another program's format."), folderOption,
        &Tool::exportTo },
    { "visit", "visit URL", QT_TRANSLATE_NOOP("Tool", "Record a visit on every bookmark of URL."),
        nullptr, &Tool::visit },
    { "find", "find TEXT",
        QT_TRANSLATE_NOOP("Tool", "List the entries whose title or URL contains TEXT."),
        findOptions, &Tool::find },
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
    // Spelled exactly as in the table above, since main passes the command name as it was typed
    // and matched there.
    static const QStringList names { QStringLiteral("add"), QStringLiteral("mkdir"),
        QStringLiteral("rm"), QStringLiteral("mv"), QStringLiteral("edit"), QStringLiteral("visit"),
        QStringLiteral("import"), QStringLiteral("restore") };
    return names.contains(name);
}

// Given back however the program ends, also through fail().
VelBookmarkManager *s_lockedManager = nullptr;
// Called at the end of main and again as an exit handler. After a normal return the pointer is
// null by then, so the second call does nothing.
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
    QString text = Tool::tr("Commands:") + QLatin1Char('\n');
    // The negative width pads the syntax on the right to 20 characters: "list [ADDRESS]" has 14
    // and gets 6 spaces, so the summaries line up. A syntax of 20 or more would run into its
    // summary.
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
    QCoreApplication::setApplicationVersion(QStringLiteral(VELBOOKMARKS_VERSION));
    // Comes before the manager is created, so that log lines from reading the collection already
    // pass through the handler.
    installMessageHandler();

    Tool tool;
    QCommandLineParser &parser = tool.parser;
    parser.setApplicationDescription(
        Tool::tr("Lists, edits, imports and exports a bookmark collection.") + QLatin1String("\n\n")
        + commandList());
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    parser.addOption({ QStringLiteral("file"),
        Tool::tr("The collection to work on (default: the user's own)."), QStringLiteral("PATH") });
    parser.addOption({ QStringLiteral("verbose"), Tool::tr("Show the library's log lines too.") });
    parser.addPositionalArgument(QStringLiteral("command"), Tool::tr("The command to run."),
        QStringLiteral("COMMAND [ARGS...]"));

    // A first pass finds the command; its own options are then added and the
    // line parsed again, so that --help shows the command's own help.
    parser.parse(app.arguments());
    // parse() only records --help and --version, unlike process(), so main acts on both itself.
    // The version is printed whatever command is named.
    if (parser.isSet(versionOption))
        parser.showVersion();
    // The result of the first pass goes unchecked because it fails on options that only the
    // command knows, as in "list --json". The positional arguments are collected all the same, and
    // value(0) is empty when there are none.
    const QString name = parser.positionalArguments().value(0);
    const Command *command = nullptr;
    for (const Command &candidate : commands) {
        if (name == QLatin1String(candidate.name))
            command = &candidate;
    }
    if (!command) {
        if (name.isEmpty()) {
            // The general help with the command list appears only without a command. With one,
            // --help waits until the command's options are registered.
            if (parser.isSet(helpOption))
                parser.showHelp(0);
            fail(Tool::tr("no command given (see velbookmarks --help)"));
        }
        fail(Tool::tr("unknown command \"%1\" (see velbookmarks --help)").arg(name));
    }
    tool.command = name;
    tool.syntax = QLatin1String(command->syntax);

    // Drops the general COMMAND placeholder, so that the help shows the command's own form, such
    // as "import TYPE PATH".
    parser.clearPositionalArguments();
    parser.setApplicationDescription(summaryOf(*command));
    parser.addPositionalArgument(
        QLatin1String(command->name), QString(), QLatin1String(command->syntax));
    if (command->options)
        command->options(parser);
    if (name == QLatin1String("import")) {
        parser.setApplicationDescription(summaryOf(*command) + QLatin1Char('\n')
            + Tool::tr("Types: %1").arg(importerTypes().join(QLatin1String(", "))));
    } else if (name == QLatin1String("export")) {
        // The import types are asked of the factory, but these are written out and have to agree
        // with the list Tool::exportTo checks against.
        parser.setApplicationDescription(summaryOf(*command) + QLatin1Char('\n')
            + Tool::tr("Types: %1").arg(QStringLiteral("netscape, mozilla, opera, ie")));
    }
    // By now all options of the command are known, so an unknown one is an error. It is reported
    // even when --help is given too.
    if (!parser.parse(app.arguments()))
        fail(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    g_verbose = parser.isSet(QStringLiteral("verbose"));

    if (parser.isSet(QStringLiteral("file"))) {
        const QString path = QFileInfo(parser.value(QStringLiteral("file"))).absoluteFilePath();
        // No collection name of the tool's own: the library would write it
        // into another program's file on the first read.
        tool.manager = VelBookmarkManager::managerForFile(path, QString());
    } else {
        tool.manager = VelBookmarkManager::userBookmarksManager();
    }
    // Failures are picked up from lastError() and put into words by the tool, in requireSound and
    // save.
    tool.manager->setAutoErrorHandlingEnabled(false, nullptr);
    if (changesCollection(name)) {
        if (!tool.manager->lockCollection())
            fail(Tool::tr("collection %1 is in use by another program").arg(tool.manager->path()));
        // fail() ends in exit(), which runs exit handlers but does not unwind main, so a local
        // guard object would not give the lock back. The handler is registered only once the lock
        // is held.
        s_lockedManager = tool.manager;
        std::atexit(unlockAtExit);
    }
    // Read now, so that a failure is known before the command does anything.
    tool.root();
    // Kept for the command instead of ending the program here: requireSound turns it into a
    // failure where a command needs a whole collection. It is copied at once because later calls
    // such as save() set lastError() anew.
    tool.readError = tool.manager->lastError();
    const int code = (tool.*(command->run))();
    out().flush();
    // The lock is given back while the application object still exists. Clearing the pointer
    // afterwards keeps the exit handler, which runs after main's locals are destroyed, from
    // unlocking again.
    unlockAtExit();
    s_lockedManager = nullptr;
    return code;
}
