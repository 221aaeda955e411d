#ifndef EVENTRECORDER_H
#define EVENTRECORDER_H

#include <QObject>
#include <QStringList>

// A sink that writes down the importer events it receives, one short text
// per event: "F|name|open" (1 or 0), "B|title|url", "S", "E". An event with a
// non-null additional info gets "|info:<text>" appended, so that tests see it.
class EventRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList events;

    void connectTo(const QObject *importer)
    {
        connect(importer, SIGNAL(newBookmark(QString, QString, QString)), this,
            SLOT(newBookmark(QString, QString, QString)));
        connect(importer, SIGNAL(newFolder(QString, bool, QString)), this,
            SLOT(newFolder(QString, bool, QString)));
        connect(importer, SIGNAL(newSeparator()), this, SLOT(newSeparator()));
        connect(importer, SIGNAL(endFolder()), this, SLOT(endFolder()));
    }

public Q_SLOTS:
    void newBookmark(const QString &text, const QString &url, const QString &info)
    {
        events << QStringLiteral("B|") + text + QLatin1Char('|') + url + infoSuffix(info);
    }
    void newFolder(const QString &text, bool open, const QString &info)
    {
        events << QStringLiteral("F|") + text + (open ? QStringLiteral("|1") : QStringLiteral("|0"))
                + infoSuffix(info);
    }
    void newSeparator() { events << QStringLiteral("S"); }
    void endFolder() { events << QStringLiteral("E"); }

    // events without their additional info: the tree alone.
    static QStringList withoutInfo(QStringList events)
    {
        for (QString &event : events) {
            const int info = event.indexOf(QLatin1String("|info:"));
            if (info >= 0)
                event.truncate(info);
        }
        return events;
    }

private:
    static QString infoSuffix(const QString &info)
    {
        return info.isNull() ? QString() : QStringLiteral("|info:") + info;
    }
};

#endif
