// velbookmarks: list, edit, import and export a bookmark collection from the
// command line. Built on the library's public API only.

#include <velbookmarks.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Every failure ends the program with one line on stderr.
[[noreturn]] void fail(const QString &message, int code = 1)
{
    out().flush();
    err() << "velbookmarks: " << message << Qt::endl;
    ::exit(code);
}

// The library's warnings go to stderr in the tool's own voice; the messages a
// damaged or unreadable collection gives are remembered, so that an edit is
// refused instead of saving over what could not be read.
QStringList g_collectionProblems;
QtMessageHandler g_previousHandler = nullptr;
int g_warnings = 0;
bool g_quiet = false; // set while the tool asks something it reports itself

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || g_quiet)
        return;
    if (qstrcmp(context.category, "vf.bookmarks") != 0) {
        g_previousHandler(type, context, message);
        return;
    }
    if (message.contains(QLatin1String("Damaged bookmark file"))
        || message.contains(QLatin1String("could not be read"))
        || message.contains(QLatin1String("cannot be read")))
        g_collectionProblems.append(message);
    ++g_warnings;
    err() << "velbookmarks: " << message << Qt::endl;
}

// A URL as the user typed it. A "%" that starts no escape is escaped on its
// own first: QUrl would otherwise re-encode every "%" of the URL, breaking the
// valid escapes of bookmarklets and keyword searches.
QUrl urlFromArgument(const QString &text)
{
    auto isHex = [&text](int i) {
        if (i >= text.size())
            return false;
        const char16_t c = text.at(i).unicode();
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    QString escaped;
    escaped.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        escaped += text.at(i);
        if (text.at(i) == QLatin1Char('%') && !(isHex(i + 1) && isHex(i + 2)))
            escaped += QLatin1String("25");
    }
    return QUrl::fromUserInput(escaped);
}

// The URL text to store for an argument: as typed when it names its scheme
// ("https://x/?q=%s" keeps its "%s"); otherwise what the user most likely
// meant ("example.com" is "http://example.com"), in QUrl's encoded form.
QString urlTextFromArgument(const QString &text)
{
    const QString trimmed = text.trimmed();
    const int colon = trimmed.indexOf(QLatin1Char(':'));
    bool scheme = colon > 0 && trimmed.at(0).isLetter() && trimmed.at(0).unicode() < 128;
    for (int i = 1; scheme && i < colon; ++i) {
        const char16_t c = trimmed.at(i).unicode();
        scheme = c < 128 && (QChar(c).isLetterOrNumber() || c == '+' || c == '-' || c == '.');
    }
    // A digit after the colon is a port: "localhost:8080" has no scheme.
    if (scheme && colon + 1 < trimmed.size() && !trimmed.at(colon + 1).isDigit())
        return trimmed;
    const QUrl url = urlFromArgument(trimmed);
    if (!url.isValid() || trimmed.isEmpty())
        fail(QStringLiteral("not a URL: \"%1\"").arg(text));
    return url.toString(QUrl::FullyEncoded);
}

QString kindOf(const VelBookmark &bookmark)
{
    if (bookmark.isGroup())
        return QStringLiteral("folder");
    if (bookmark.isSeparator())
        return QStringLiteral("separator");
    return QStringLiteral("bookmark");
}

QString urlOf(const VelBookmark &bookmark)
{
    if (bookmark.isGroup() || bookmark.isSeparator())
        return QString();
    return bookmark.urlText();
}

// Walks a folder's entries; the address of each is derived from its parent's
// and its position, so listing a large collection stays linear.
void walk(const VelBookmarkGroup &group, const QString &address, int depth,
    const std::function<void(const VelBookmark &, const QString &, int)> &visit)
{
    int position = 0;
    for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child)) {
        const QString childAddress = address + QLatin1Char('/') + QString::number(position++);
        visit(child, childAddress, depth);
        if (child.isGroup())
            walk(child.toGroup(), childAddress, depth + 1, visit);
    }
}

QJsonObject toJson(const VelBookmark &bookmark, const QString &address)
{
    QJsonObject object;
    object.insert(QStringLiteral("address"), address);
    object.insert(QStringLiteral("kind"), kindOf(bookmark));
    if (!bookmark.isSeparator())
        object.insert(QStringLiteral("title"), bookmark.fullText());
    if (!bookmark.isGroup() && !bookmark.isSeparator())
        object.insert(QStringLiteral("url"), urlOf(bookmark));
    if (bookmark.isGroup()) {
        QJsonArray children;
        const VelBookmarkGroup group = bookmark.toGroup();
        int position = 0;
        for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child))
            children.append(
                toJson(child, address + QLatin1Char('/') + QString::number(position++)));
        object.insert(QStringLiteral("children"), children);
    }
    return object;
}

struct Tool
{
    QCommandLineParser parser;
    QString command;
    VelBookmarkManager *manager = nullptr;

    VelBookmarkGroup root()
    {
        const VelBookmarkGroup group = manager->root();
        return group;
    }

    // Edits are refused on a collection that could not be read: the library
    // keeps the file, and the user should look at it first.
    void requireSound()
    {
        if (!g_collectionProblems.isEmpty())
            fail(QStringLiteral("collection \"%1\" not changed: %2")
                     .arg(manager->path(), g_collectionProblems.constFirst()));
    }

    VelBookmark entryAt(const QString &address)
    {
        if (address.isEmpty() || address == QLatin1String("/"))
            return root();
        const QStringList parts = address.split(QLatin1Char('/'));
        bool valid = address.startsWith(QLatin1Char('/')) && parts.size() > 1;
        for (int i = 1; valid && i < parts.size(); ++i) {
            bool ok = false;
            const int position = parts.at(i).toInt(&ok);
            valid = ok && position >= 0 && parts.at(i) == QString::number(position);
        }
        if (!valid)
            fail(QStringLiteral("bad address \"%1\" (addresses look like /0/2)").arg(address));
        g_quiet = true;
        const VelBookmark bookmark = manager->findByAddress(address);
        g_quiet = false;
        if (bookmark.isNull())
            fail(QStringLiteral("no entry at %1").arg(address));
        return bookmark;
    }

    VelBookmarkGroup folderAt(const QString &address)
    {
        const VelBookmark bookmark = entryAt(address);
        if (!bookmark.isGroup())
            fail(QStringLiteral("%1 is not a folder").arg(address));
        return bookmark.toGroup();
    }

    void save(const VelBookmarkGroup &changed)
    {
        QString lastError;
        QObject::connect(manager, &VelBookmarkManager::error,
            [&lastError](const QString &message) { lastError = message; });
        manager->emitChanged(changed);
        if (!lastError.isEmpty())
            fail(lastError);
    }

    int list();
    int add();
    int mkdir();
    int rm();
    int mv();
    int edit();
    int import();
    int exportTo();
    int visit();
    int find();
};

int Tool::list()
{
    const QStringList args = parser.positionalArguments();
    const QString address = args.value(1);
    const VelBookmark start = entryAt(address);
    if (parser.isSet(QStringLiteral("json"))) {
        const QString startAddress = address == QLatin1String("/") ? QString() : address;
        out() << QJsonDocument(toJson(start, startAddress)).toJson(QJsonDocument::Indented);
        return 0;
    }
    auto print = [](const VelBookmark &bookmark, const QString &entryAddress, int depth) {
        out() << QString(depth * 2, QLatin1Char(' ')) << entryAddress << "  " << kindOf(bookmark);
        if (!bookmark.isSeparator())
            out() << "  " << bookmark.fullText();
        const QString url = urlOf(bookmark);
        if (!url.isEmpty())
            out() << "  <" << url << '>';
        out() << '\n';
    };
    if (start.isGroup()) {
        walk(start.toGroup(), address == QLatin1String("/") ? QString() : address, 0, print);
    } else {
        print(start, address, 0);
    }
    return 0;
}

int Tool::add()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("add takes TITLE URL (see velbookmarks add --help)"));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const QString url = urlTextFromArgument(args.at(2));
    VelBookmark added = folder.addBookmark(args.at(1), QUrl(), QString());
    added.setUrlText(url);
    save(folder);
    out() << added.address() << '\n';
    return 0;
}

int Tool::mkdir()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("mkdir takes TITLE (see velbookmarks mkdir --help)"));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    const VelBookmarkGroup created = folder.createNewFolder(args.at(1));
    save(folder);
    out() << created.address() << '\n';
    return 0;
}

int Tool::rm()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("rm takes ADDRESS (see velbookmarks rm --help)"));
    requireSound();
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(QStringLiteral("the root folder cannot be removed"));
    const VelBookmark bookmark = entryAt(args.at(1));
    VelBookmarkGroup parent = bookmark.parentGroup();
    parent.deleteBookmark(bookmark);
    save(parent);
    return 0;
}

int Tool::mv()
{
    const QStringList args = parser.positionalArguments();
    const bool hasAfter = parser.isSet(QStringLiteral("after"));
    const bool hasFolder = parser.isSet(QStringLiteral("folder"));
    if (args.size() != 2 || hasAfter == hasFolder)
        fail(QStringLiteral("mv takes ADDRESS and one of --after ADDRESS or --folder ADDRESS"));
    requireSound();
    if (args.at(1).isEmpty() || args.at(1) == QLatin1String("/"))
        fail(QStringLiteral("the root folder cannot be moved"));
    const VelBookmark bookmark = entryAt(args.at(1));
    const VelBookmarkGroup oldParent = bookmark.parentGroup();
    VelBookmarkGroup newParent;
    VelBookmark after;
    if (hasAfter) {
        after = entryAt(parser.value(QStringLiteral("after")));
        if (after == bookmark)
            return 0;
        newParent = after.parentGroup();
        if (newParent.isNull())
            fail(QStringLiteral("nothing can be moved after the root folder"));
    } else {
        newParent = folderAt(parser.value(QStringLiteral("folder")));
        // To the end: after the folder's last entry (a null one moves to the front).
        for (VelBookmark child = newParent.first(); !child.isNull();
             child = newParent.next(child)) {
            if (child != bookmark)
                after = child;
        }
    }
    if (!newParent.moveBookmark(bookmark, after))
        fail(QStringLiteral("%1 cannot be moved into itself").arg(args.at(1)));
    // Both folders changed; their common parent covers both announcements.
    const QString common = VelBookmark::commonParent(oldParent.address(), newParent.address());
    const VelBookmark commonEntry
        = common.isEmpty() ? VelBookmark(root()) : manager->findByAddress(common);
    save(commonEntry.isGroup() ? commonEntry.toGroup() : root());
    out() << bookmark.address() << '\n';
    return 0;
}

int Tool::edit()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("edit takes ADDRESS (see velbookmarks edit --help)"));
    requireSound();
    VelBookmark bookmark = entryAt(args.at(1));
    if (bookmark.isSeparator())
        fail(QStringLiteral("%1 is a separator").arg(args.at(1)));
    if (parser.isSet(QStringLiteral("title")))
        bookmark.setFullText(parser.value(QStringLiteral("title")));
    if (parser.isSet(QStringLiteral("url"))) {
        if (bookmark.isGroup())
            fail(QStringLiteral("%1 is a folder and has no URL").arg(args.at(1)));
        bookmark.setUrlText(urlTextFromArgument(parser.value(QStringLiteral("url"))));
    }
    const VelBookmarkGroup parent = bookmark.parentGroup();
    save(parent.isNull() ? root() : parent);
    return 0;
}

// The importer types the factory knows, in the order they are offered.
QStringList importerTypes()
{
    static const char *const candidates[]
        = { "xbel", "netscape", "mozilla", "opera", "ie", "chromium", "firefox" };
    QStringList types;
    for (const char *candidate : candidates) {
        const QString type = QLatin1String(candidate);
        if (VelBookmarkImporterBase *importer = VelBookmarkImporterBase::factory(type)) {
            delete importer;
            types.append(type);
        }
    }
    return types;
}

// Counts what an import brings and, on a terminal, keeps one progress line up to date.
class ImportProgress : public QObject
{
public:
    explicit ImportProgress(VelBookmarkImporterBase *importer)
        : m_terminal(::isatty(STDERR_FILENO))
    {
        connect(importer, &VelBookmarkImporterBase::newBookmark, this, [this] {
            ++m_bookmarks;
            tick();
        });
        connect(importer, &VelBookmarkImporterBase::newFolder, this, [this] {
            ++m_folders;
            tick();
        });
        m_clock.start();
    }
    void finish()
    {
        if (m_shown)
            err() << '\r' << QString(40, QLatin1Char(' ')) << '\r';
        out() << "imported " << m_bookmarks << " bookmarks in " << m_folders << " folders\n";
    }
    int bookmarks() const { return m_bookmarks; }

private:
    void tick()
    {
        if (!m_terminal || m_clock.elapsed() < 200)
            return;
        m_clock.restart();
        m_shown = true;
        err() << "\rimporting: " << m_bookmarks << " bookmarks, " << m_folders << " folders";
        err().flush();
    }
    bool m_terminal;
    bool m_shown = false;
    int m_bookmarks = 0;
    int m_folders = 0;
    QElapsedTimer m_clock;
};

int Tool::import()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("import takes TYPE PATH (see velbookmarks import --help)"));
    const QString type = args.at(1);
    const QString path = args.at(2);
    std::unique_ptr<VelBookmarkImporterBase> importer(VelBookmarkImporterBase::factory(type));
    if (!importer)
        fail(QStringLiteral("unknown importer type \"%1\" (known: %2)")
                 .arg(type, importerTypes().join(QLatin1String(", "))));
    const QFileInfo source(path);
    if (!source.exists())
        fail(QStringLiteral("no such file: \"%1\"").arg(path));
    // Favorites are a directory, every other format one file.
    if (type == QLatin1String("ie") && !source.isDir())
        fail(QStringLiteral("not a directory: \"%1\"").arg(path));
    if (type != QLatin1String("ie") && !source.isFile())
        fail(QStringLiteral("not a file: \"%1\"").arg(path));
    if (!source.isReadable())
        fail(QStringLiteral("cannot read \"%1\"").arg(path));
    requireSound();
    VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    importer->setFileName(source.absoluteFilePath());
    VelBookmarkDomBuilder builder(folder, manager);
    builder.connectImporter(importer.get());
    ImportProgress progress(importer.get());
    importer->parse();
    progress.finish();
    save(folder);
    return 0;
}

int Tool::exportTo()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 3)
        fail(QStringLiteral("export takes TYPE PATH (see velbookmarks export --help)"));
    const QString type = args.at(1);
    const QString path = QFileInfo(args.at(2)).absoluteFilePath();
    const VelBookmarkGroup folder = folderAt(parser.value(QStringLiteral("folder")));
    std::unique_ptr<VelBookmarkExporterBase> exporter;
    QString createdEmpty;
    if (type == QLatin1String("netscape") || type == QLatin1String("mozilla")) {
        // This exporter replaces an existing browser file and refuses to
        // create one: a new destination starts empty.
        if (!QFileInfo::exists(path)) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                fail(QStringLiteral("cannot create \"%1\": %2").arg(path, file.errorString()));
            createdEmpty = path;
        }
        auto *ns = new VelNSBookmarkExporterImpl(path);
        ns->setUtf8(type == QLatin1String("mozilla"));
        exporter.reset(ns);
    } else if (type == QLatin1String("opera")) {
        exporter.reset(new VelOperaBookmarkExporterImpl(path));
    } else if (type == QLatin1String("ie")) {
        // The favorites exporter writes into a directory that must exist.
        if (!QDir().mkpath(path))
            fail(QStringLiteral("cannot create the directory \"%1\"").arg(path));
        exporter.reset(new VelIEBookmarkExporterImpl(path));
    } else {
        fail(QStringLiteral("unknown exporter type \"%1\" (known: netscape, mozilla, opera, ie)")
                 .arg(type));
    }
    // Exporters report failures only through the log.
    const int warningsBefore = g_warnings;
    exporter->write(folder);
    if (!createdEmpty.isEmpty()) {
        // The exporter's backup of the empty placeholder holds nothing.
        const QString backup = createdEmpty + QLatin1String(".beforeorv");
        if (QFileInfo(backup).size() == 0)
            QFile::remove(backup);
    }
    if (g_warnings != warningsBefore || !QFileInfo::exists(path))
        fail(QStringLiteral("could not write \"%1\"").arg(path));
    return 0;
}

int Tool::visit()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("visit takes URL (see velbookmarks visit --help)"));
    requireSound();
    const QString url = args.at(1);
    // The manager matches the stored address exactly; count the same way.
    int count = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &, int) {
        if (!bookmark.isGroup() && !bookmark.isSeparator()
            && bookmark.internalElement().attribute(QStringLiteral("href")) == url)
            ++count;
    });
    if (manager->updateAccessMetadata(url))
        save(root());
    out() << count << (count == 1 ? " bookmark" : " bookmarks") << " visited\n";
    return 0;
}

int Tool::find()
{
    const QStringList args = parser.positionalArguments();
    if (args.size() != 2)
        fail(QStringLiteral("find takes TEXT (see velbookmarks find --help)"));
    const QString text = args.at(1);
    int found = 0;
    walk(root(), QString(), 0, [&](const VelBookmark &bookmark, const QString &address, int) {
        if (bookmark.isSeparator())
            return;
        const QString url = urlOf(bookmark);
        if (bookmark.fullText().contains(text, Qt::CaseInsensitive)
            || url.contains(text, Qt::CaseInsensitive)) {
            ++found;
            out() << address << "  " << kindOf(bookmark) << "  " << bookmark.fullText();
            if (!url.isEmpty())
                out() << "  <" << url << '>';
            out() << '\n';
        }
    });
    return found > 0 ? 0 : 1;
}

struct Command
{
    const char *name;
    const char *syntax;
    const char *summary;
    int (Tool::*run)();
};

const Command commands[] = {
    { "list", "list [ADDRESS]",
        "Print the tree below ADDRESS (default: all) with addresses, kinds, titles and URLs.",
        &Tool::list },
    { "add", "add TITLE URL", "Add a bookmark at the end of a folder.", &Tool::add },
    { "mkdir", "mkdir TITLE", "Add a folder at the end of a folder.", &Tool::mkdir },
    { "rm", "rm ADDRESS", "Remove an entry, with everything below it.", &Tool::rm },
    { "mv", "mv ADDRESS", "Move an entry after another one, or to the end of a folder.",
        &Tool::mv },
    { "edit", "edit ADDRESS", "Change an entry's title or URL.", &Tool::edit },
    { "import", "import TYPE PATH", "Import another program's bookmark file into a folder.",
        &Tool::import },
    { "export", "export TYPE PATH", "Export a folder in another program's format.",
        &Tool::exportTo },
    { "visit", "visit URL", "Record a visit on every bookmark of URL.", &Tool::visit },
    { "find", "find TEXT", "List the entries whose title or URL contains TEXT.", &Tool::find },
};

QString commandList()
{
    QString text = QStringLiteral("Commands:\n");
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QLatin1String(command.syntax), -20)
                    .arg(QLatin1String(command.summary));
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velbookmarks"));
    g_previousHandler = qInstallMessageHandler(messageHandler);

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
    parser.setApplicationDescription(QLatin1String(command->summary));
    parser.addPositionalArgument(
        QLatin1String(command->name), QString(), QLatin1String(command->syntax));
    const QString addressHelp
        = QStringLiteral("Addresses look like /0/2: positions from the root.");
    if (name == QLatin1String("list")) {
        parser.addOption({ QStringLiteral("json"), QStringLiteral("Print JSON.") });
    } else if (name == QLatin1String("add") || name == QLatin1String("mkdir")
        || name == QLatin1String("import") || name == QLatin1String("export")) {
        parser.addOption({ QStringLiteral("folder"),
            QStringLiteral("The folder (default: the root). ") + addressHelp,
            QStringLiteral("ADDRESS") });
    } else if (name == QLatin1String("mv")) {
        parser.addOption({ QStringLiteral("after"), QStringLiteral("Move after this entry."),
            QStringLiteral("ADDRESS") });
        parser.addOption({ QStringLiteral("folder"),
            QStringLiteral("Move to the end of this folder."), QStringLiteral("ADDRESS") });
    } else if (name == QLatin1String("edit")) {
        parser.addOption(
            { QStringLiteral("title"), QStringLiteral("The new title."), QStringLiteral("T") });
        parser.addOption(
            { QStringLiteral("url"), QStringLiteral("The new URL."), QStringLiteral("U") });
    }
    if (name == QLatin1String("import")) {
        parser.setApplicationDescription(QLatin1String(command->summary)
            + QStringLiteral("\nTypes: ") + importerTypes().join(QLatin1String(", ")));
    } else if (name == QLatin1String("export")) {
        parser.setApplicationDescription(QLatin1String(command->summary)
            + QStringLiteral("\nTypes: netscape, mozilla, opera, ie"));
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
    tool.root(); // reads the file now, so that its problems are known before any edit
    const int code = (tool.*(command->run))();
    out().flush();
    return code;
}
