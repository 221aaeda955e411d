#ifndef VELIEBOOKMARKIMPORTER_P_H
#define VELIEBOOKMARKIMPORTER_P_H

#include "velbookmarksglobal_p.h"
#include "velimportevents_p.h"

#include <velbookmarkgrouptraverser.h>
#include <velimportreport.h>
#include <velresult.h>

#include <QHash>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

// Walks an Internet Explorer favorites directory and reports its
// sub-directories and shortcut files as importer events, and what it leaves
// out to report. The public importer forwards these signals as its own.
class VelIEBookmarkImporter : public VelImportEvents
{
    Q_OBJECT
public:
    VelIEBookmarkImporter(const QString &fileName, VelImportReport &report);

    VelStatus parseBookmarks();
    void parseDirectory(const QString &path, const QString &folderName);
    void parseUrlFile(const QString &path, const QString &name);

#ifdef Q_OS_UNIX
    // A directory's device and inode.
    using DirectoryKey = QPair<quint64, quint64>;
#else
    using DirectoryKey = QString;
#endif

private:
    QString m_fileName;
    VelImportReport &m_report;
    // The chosen directory, links followed: no link leads out of it.
    QString m_root;
    // The directories walked so far: links that lead back to one of them are
    // not followed again.
    QSet<DirectoryKey> m_visited;
};

// Writes a folder's subtree as a favorites directory tree below an existing
// destination directory, and never anywhere else.
class VELBOOKMARKS_AUTOTEST_EXPORT IEExporter : public VelBookmarkGroupTraverser
{
public:
    explicit IEExporter(const QString &path);

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &group) override;
    void visitLeave(const VelBookmarkGroup &group) override;

    // The file or directory name for a title: an unpaired surrogate becomes
    // U+FFFD, the characters Windows refuses become "_", names the file
    // system reserves get a leading "_", and long names are shortened to fit
    // with suffix appended.
    static QString safeName(const QString &title, const QString &suffix = QString());

    // The work done so far, for the tests: shortcut names tried, and
    // destination directories listed.
    int namesTried() const { return m_namesTried; }
    int directoriesListed() const { return m_directoriesListed; }
    // The first entry that could not be written, or no error.
    VelError firstError() const { return m_firstError; }

private:
    // What the export knows of one destination directory.
    struct Directory
    {
        bool listed = false;
        // Shortcut names there that are links, directories or other files
        // that are not regular, and directories this export made.
        QSet<QString> taken;
        // The names this export has written there.
        QSet<QString> used;
        // Per first-choice name: the next number to try.
        QHash<QString, int> nextNumber;
        // Whether the one file all its separators share is written.
        bool hasSeparatorFile = false;
        // Whether it is the destination or below it, links followed.
        bool inside = false;
    };

    // Whether name, made in the directory dirPath, lands inside the
    // destination: a name of its own in a directory that is inside. What
    // would land elsewhere is logged and refused.
    bool landsInside(const QString &dirPath, const QString &name);

    // The directory's entry, listing it on first use.
    Directory &directory(const QString &path);
    QString uniqueFileName(const QString &title);
    QString currentDir() const { return m_dirs.last(); }

    // The directory of each open folder, innermost last. A folder whose
    // directory could not be made repeats its parent's entry.
    QStringList m_dirs;
    // The destination, links followed; empty when there is none.
    QString m_root;
    QHash<QString, Directory> m_directories;
    int m_namesTried = 0;
    int m_directoriesListed = 0;
    VelError m_firstError;
};

#endif
