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
    VelBookmarkManager *manager = nullptr;

    VelBookmarkGroup root() const { return manager->root(); }

    // Edits are refused on a collection that could not be read.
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

// The collection's problems the library reported while reading it, and the
// number of its warnings so far.
extern QStringList g_collectionProblems;
extern int g_warnings;
extern bool g_quiet;
void installMessageHandler();

#endif
