#ifndef VELIEBOOKMARKIMPORTER_P_H
#define VELIEBOOKMARKIMPORTER_P_H

#include "velimportevents_p.h"

#include <velbookmarkgrouptraverser.h>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// Walks an Internet Explorer favorites directory and reports its
// sub-directories and shortcut files as importer events. The public importer
// forwards these signals as its own.
class VelIEBookmarkImporter : public VelImportEvents
{
    Q_OBJECT
public:
    explicit VelIEBookmarkImporter(const QString &fileName);

    void parseBookmarks();
    void parseDirectory(const QString &path, const QString &folderName);
    void parseUrlFile(const QString &path, const QString &name);

private:
    QString m_fileName;
    // Canonical paths of the directories walked so far: links that lead back
    // to one of them are not followed again.
    QSet<QString> m_visited;
};

// Writes a folder's subtree as a favorites directory tree below an existing
// destination directory, and never anywhere else.
class IEExporter : public VelBookmarkGroupTraverser
{
public:
    explicit IEExporter(const QString &path);

    void visit(const VelBookmark &bookmark) override;
    void visitEnter(const VelBookmarkGroup &group) override;
    void visitLeave(const VelBookmarkGroup &group) override;

    // The file or directory name for a title: the characters Windows refuses
    // become "_", names the file system reserves get a leading "_", and
    // long names are shortened to fit with suffix appended.
    static QString safeName(const QString &title, const QString &suffix = QString());

private:
    QString uniqueFileName(const QString &title);
    QString currentDir() const { return m_dirs.last(); }

    // The directory of each open folder, innermost last. A folder whose
    // directory could not be made repeats its parent's entry.
    QStringList m_dirs;
    // Per directory: the names this export has written there.
    QHash<QString, QSet<QString>> m_usedNames;
    // Per directory: the one file all its separators share.
    QHash<QString, QString> m_separatorFiles;
};

#endif
