#ifndef VELCOLLECTIONFILE_P_H
#define VELCOLLECTIONFILE_P_H

#include "velbookmarkmerge_p.h"
#include "velfileaccess_p.h"

#include <velresult.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDomDocument>
#include <QList>
#include <QString>

#include <memory>

class QLockFile;

// The file of one collection: reading it, keeping a copy of a damaged one,
// saving it under the collection's lock with a merge of what another program
// saved meanwhile, the backup copy, the earlier versions kept beside it, and
// the toolbar cache. The manager is the facade over it.
class VELBOOKMARKS_AUTOTEST_EXPORT VelCollectionFile
{
    Q_DECLARE_TR_FUNCTIONS(VelCollectionFile)

public:
    explicit VelCollectionFile(const QString &path);
    ~VelCollectionFile();
    VelCollectionFile(const VelCollectionFile &) = delete;
    VelCollectionFile &operator=(const VelCollectionFile &) = delete;

    QString path() const { return m_path; }

    // Takes the advisory lock beside the file, waiting up to timeout ms; a
    // lock left by a process that died is taken over. Nested calls count.
    // Where no lock file can be made (a read-only directory) the lock is not
    // needed, as nothing can be saved there either: that counts as taken.
    VelStatus lock(int timeout);
    void unlock();

    enum class ReadKind { Read, Missing, Failed };
    struct ReadOutcome
    {
        ReadKind kind = ReadKind::Missing;
        VelError error; // why a present file could not be read
        bool wellFormed = true; // read whole and well-formed
        VelError parseError; // why what was read is not well-formed
        QString keptAs; // where a damaged file's copy is, if any
    };
    // Reads the file into document, which is emptied first. What was read is
    // the base a later save merges from.
    ReadOutcome read(QDomDocument &document);

    // Whether the file exists but could not be read; then no save replaces it.
    bool unreadable() const { return m_unreadable; }
    VelError unreadableError() const { return m_unreadableError; }

    struct SaveOptions
    {
        bool toolbarCache = true;
        // A restore: the version it replaces is kept among the earlier
        // versions even when one of today is kept already.
        bool restoring = false;
    };
    struct SaveOutcome
    {
        VelStatus status;
        // What another program saved meanwhile was merged into document.
        bool merged = false;
        QList<VelBookmarkMerge::Conflict> conflicts;
        // The backup copy could not be written (the save itself may still
        // have succeeded; no stale backup is left then).
        VelError backupError;
    };
    // Writes document to filename (the collection's own path unless saving
    // a copy elsewhere). For the own path: under the lock, and merged first
    // with the file on disk when that is not the version last read or
    // written here.
    SaveOutcome save(QDomDocument &document, const QString &filename, const SaveOptions &options);

    // The earlier versions kept, newest first.
    struct Generation
    {
        QString path;
        QDateTime time;
        qint64 size = 0;
    };
    QList<Generation> generations() const;
    QString generationDirectory() const;
    // Reads the earlier version at path into document; a file without a
    // root element is a format error.
    static VelStatus readGeneration(const QString &path, QDomDocument &document);

    // The toolbar folder as the last save cached it, or a null document when
    // no regular cache newer than the file can be read.
    QDomDocument readToolbarCache() const;

    // How many earlier versions are kept, at most one of each day.
    static constexpr int maxGenerations = 10;

    // Whether the base of a merge is held packed yet: a pool thread packs
    // it soon after each read or save. For tests.
    bool basePacked() const;

private:
    struct Base;
    void setBase(const QByteArray &bytes);
    QByteArray base() const;

    VelStatus saveLocked(QDomDocument &document, const QString &filename,
        const SaveOptions &options, SaveOutcome *outcome);
    void keepGeneration(const QByteArray &bytes, bool restoring);
    void removeLeftovers(const QString &filename);

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    int m_lockDepth = 0;
    // When a holder that died had taken the lock taken last, or null: its
    // killed save may have left a temporary file of any name.
    QDateTime m_deadHolderSince;
    // The version last read or written here: the base of a merge.
    VelFileAccess::Identity m_known;
    std::shared_ptr<Base> m_base;
    bool m_unreadable = false;
    VelFileAccess::Identity m_unreadableFile;
    VelError m_unreadableError;
};

#endif
