/*
 * Builds a small SQLite bookmark database at the given path. The fixed tables and root rows come
 * first, then the caller's statements in the order given, so these can name a root as parent, such
 * as 3 for the toolbar. The result is true when each statement succeeded.
 */
#ifndef PLACESTEST_H
#define PLACESTEST_H

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>

// A places.sqlite in the newer schema, with the roots and the rows given.
inline bool makePlaces(const QString &path, const QStringList &statements, bool wal = false,
    QString *connectionName = nullptr)
{
    static int counter = 0;
    // A new name for each call: addDatabase with a name in use would replace that connection,
    // perhaps one a caller still holds.
    const QString name = QStringLiteral("make-places-%1").arg(++counter);
    bool ok = true;
    {
        // The handle and the query live in this inner block because removeDatabase needs them
        // gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery query(db);
        QStringList all {
            QStringLiteral(
                "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR,"
                " title LONGVARCHAR, visit_count INTEGER DEFAULT 0, last_visit_date INTEGER,"
                " guid TEXT)"),
            QStringLiteral(
                "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER,"
                " fk INTEGER DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR,"
                " keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER,"
                " guid TEXT)"),
            QStringLiteral(
                "CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32))"),
            QStringLiteral(
                "CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL,"
                " anno_attribute_id INTEGER, content LONGVARCHAR)"),
            QStringLiteral(
                "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES"
                " (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),"
                " (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),"
                " (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', 'mobile______')"),
        };
        // Set before the tables exist, so their rows are written through the log too.
        if (wal)
            all.prepend(QStringLiteral("PRAGMA journal_mode=WAL"));
        all << statements;
        for (const QString &statement : qAsConst(all)) {
            if (!query.exec(statement)) {
                qInfo() << statement << query.lastError().text();
                ok = false;
            }
        }
    }
    // With a name asked for, the connection stays open: SQLite folds the log into the main file
    // when the last one closes.
    if (connectionName)
        *connectionName = name;
    else
        QSqlDatabase::removeDatabase(name);
    return ok;
}

#endif
