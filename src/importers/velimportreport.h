#ifndef VELIMPORTREPORT_H
#define VELIMPORTREPORT_H

#include <velbookmarks_export.h>

#include <QJsonObject>
#include <QMap>
#include <QSharedDataPointer>
#include <QString>

class VelImportReportPrivate;

/// What an import read and what it could not keep: the entries read by kind,
/// the entries skipped and why, the fields left out by kind, and the values
/// changed on the way in. Each of the last three maps a short English
/// description ("no URL", "icon", "encoding guessed") to how often it
/// happened. A value: copies are cheap and independent.
class VELBOOKMARKS_EXPORT VelImportReport
{
public:
    /// An empty report: nothing read, nothing lost.
    VelImportReport();
    /// A copy of other.
    VelImportReport(const VelImportReport &other);
    /// Makes this a copy of other.
    VelImportReport &operator=(const VelImportReport &other);
    ~VelImportReport();

    /// The bookmarks the importer announced.
    int bookmarks() const;
    /// The folders the importer announced.
    int folders() const;
    /// The separators the importer announced.
    int separators() const;
    /// Entries of the file the importer did not announce, by reason.
    QMap<QString, int> skipped() const;
    /// Fields of announced entries that were left out, by kind.
    QMap<QString, int> dropped() const;
    /// Values that were changed (a text cut, an encoding guessed), by kind.
    QMap<QString, int> changed() const;

    /// Counts one more bookmark read.
    void addBookmark();
    /// Counts one more folder read.
    void addFolder();
    /// Counts one more separator read.
    void addSeparator();
    /// Counts count more entries skipped for reason.
    void addSkipped(const QString &reason, int count = 1);
    /// Counts count more values of field left out.
    void addDropped(const QString &field, int count = 1);
    /// Counts count more values changed in the way what names.
    void addChanged(const QString &what, int count = 1);

    /// One line: the entries read and, when any, what was skipped, dropped
    /// or changed, counted.
    QString summary() const;
    /// The whole report, one item a line.
    QString toText() const;
    /// The whole report: "read" (bookmarks, folders, separators), "skipped",
    /// "dropped" and "changed" (objects of counts).
    QJsonObject toJson() const;

private:
    QSharedDataPointer<VelImportReportPrivate> d;
};

#endif
