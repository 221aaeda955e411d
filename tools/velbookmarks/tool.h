#ifndef VELBOOKMARKS_TOOL_H
#define VELBOOKMARKS_TOOL_H

#include <velbookmarks.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QTextStream>

#include <functional>

// The tool's output streams.
QTextStream &out();
QTextStream &err();

// Ends the program with one line on stderr.
[[noreturn]] void fail(const QString &message, int code = 1);
// One line on stderr about something that did not stop the command.
void warn(const QString &message);

// The URL text to store for an argument: as typed when it names its scheme
// ("https://x/?q=%s" keeps its "%s"); otherwise what the user most likely
// meant ("example.com" is "http://example.com"), in QUrl's encoded form.
// Fails for text that is no URL.
QString urlTextFromArgument(const QString &text);

QString kindOf(const VelBookmark &bookmark);
QString urlOf(const VelBookmark &bookmark);

// Walks a folder's entries depth first with the address of each.
void walk(const VelBookmarkGroup &group, const QString &address, int depth,
    const std::function<void(const VelBookmark &, const QString &, int)> &visit);

// The importer types the factory knows, in the order they are offered.
QStringList importerTypes();

// The sync command's options: commands-sync.cpp
void syncOptions(QCommandLineParser &parser);

// The state of one run: the parsed command line and the collection. Each
// command is one member, defined in the file of its kind.
class Tool
{
    Q_DECLARE_TR_FUNCTIONS(Tool)
public:
    QCommandLineParser parser;
    QString command;
    // How the command is called, for usage errors.
    QString syntax;
    VelBookmarkManager *manager = nullptr;
    // How reading the collection failed, if it did.
    VelError readError;

    VelBookmarkGroup root() const { return manager->root(); }

    // Fails unless the command got between min and max arguments after its name.
    void expectArguments(int min, int max);
    [[noreturn]] void usageError(const QString &why = QString());
    // Fails when the collection could not be read whole: nothing is shown,
    // exported or changed from a collection that is not the file's.
    void requireSound();
    VelBookmark entryAt(const QString &address);
    VelBookmarkGroup folderAt(const QString &address);
    // Saves after an edit below changed; a failure ends the program.
    void save(const VelBookmarkGroup &changed);

    // Reading: commands-query.cpp
    int list();
    int find();
    // Editing: commands-edit.cpp
    int add();
    int mkdir();
    int rm();
    int mv();
    int edit();
    int visit();
    // Other programs' files: commands-transfer.cpp
    int import();
    int exportTo();
    // Earlier versions: commands-backups.cpp
    int backups();
    int restore();
    // The sync with a WebDAV server: commands-sync.cpp
    int sync();
};

// The library's log lines go to stderr only with --verbose: the tool tells
// every failure itself, from the library's error codes. g_warnings counts them.
extern int g_warnings;
extern bool g_verbose;
void installMessageHandler();

// "1 bookmark", "2 bookmarks"; "1 folder", "2 folders".
QString bookmarkCount(int n);
QString folderCount(int n);

#endif
