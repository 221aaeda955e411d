#ifndef VELIMPORTEVENTS_P_H
#define VELIMPORTEVENTS_P_H

#include <QObject>

// The importer events, for the internal parser objects whose events an
// importer forwards as its own.
class VelImportEvents : public QObject
{
    Q_OBJECT
Q_SIGNALS:
    void newBookmark(const QString &text, const QString &url, const QString &additionalInfo);
    void newFolder(const QString &text, bool open, const QString &additionalInfo);
    void newSeparator();
    void endFolder();
};

#endif
