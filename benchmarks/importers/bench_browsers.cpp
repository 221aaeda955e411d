// Figures for the browser importers on large profiles: (a) a generated
// Chromium "Bookmarks" file of 100,000 bookmarks read into a sink that only
// counts the events, against QJsonDocument::fromJson of the same bytes
// alone; (b) a generated places.sqlite of 100,000 bookmarks read the same
// way, against a bare SELECT over moz_bookmarks joined with moz_places.
// Prints the figures and whether each target is met.
#include "benchimport.h"

#include <velchromiumbookmarkimporterimpl.h>
#include <velfirefoxbookmarkimporterimpl.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Both counts also serve as moduli for the shuffled positions in writePlaces. 7919 shares no
// factor with 1000, nor 37 with 100, so each position comes up exactly once; new counts must keep
// that, or siblings will share positions.
constexpr int folderCount = 1000;
constexpr int bookmarksPerFolder = 100; // 100,000 bookmarks
constexpr int rounds = 5;

using BenchImport::countImport;
using BenchImport::Counts;

// Fixes the number of rounds, so that an importer and its yardstick are measured equally often.
double best(const std::function<void()> &run)
{
    return BenchImport::best(rounds, run);
}

// In the browser's own layout: three-space indent, ids, GUIDs, times.
QByteArray chromiumFile()
{
    QByteArray out = "{\n   \"checksum\": \"00000000000000000000000000000000\",\n   \"roots\": {\n"
                     "      \"bookmark_bar\": {\n         \"children\": [ ";
    // Runs on through all folders and is never reset: the bookmarks take 10 to 100009. The roots
    // use 1 to 3 and the folders start at 100000000, so no id occurs twice.
    int id = 10;
    for (int f = 0; f < folderCount; ++f) {
        // The separator goes before each entry except the first, which leaves no trailing comma
        // for a JSON parser to reject. The bookmarks below do the same.
        out += f ? ", {\n" : "{\n";
        out += "            \"children\": [ ";
        for (int b = 0; b < bookmarksPerFolder; ++b, ++id) {
            out += b ? ", {\n" : "{\n";
            out += "               \"date_added\": \"13300000000" + QByteArray::number(100000 + id)
                + "\",\n               \"date_last_used\": \"0\",\n"
                  "               \"guid\": \"0b2f8a7e-1c3d-4e5f-8a9b-"
                + QByteArray::number(100000000000LL + id) + "\",\n               \"id\": \""
                + QByteArray::number(id) + "\",\n               \"name\": \"Page "
                + QByteArray::number(id)
                + " \\u2013 a title of some length\",\n               \"type\": \"url\",\n"
                  "               \"url\": \"https://www.example.com/pages/"
                + QByteArray::number(id) + "?ref=bench&id=" + QByteArray::number(b)
                + "\"\n            }";
        }
        // A folder's name and type stand after its children, so a reader going straight through
        // the text meets a hundred bookmarks before it learns what the folder is called.
        out += " ],\n            \"date_added\": \"13300000000000000\",\n"
               "            \"date_modified\": \"13300000000000001\",\n            \"id\": \""
            + QByteArray::number(100000000 + f) + "\",\n            \"name\": \"Folder "
            + QByteArray::number(f) + "\",\n            \"type\": \"folder\"\n         }";
    }
    // Closes the bookmark bar, which holds all the generated folders, and adds the two other roots
    // with no children.
    out += " ],\n         \"date_added\": \"13300000000000000\",\n         \"id\": \"1\",\n"
           "         \"name\": \"Bookmarks bar\",\n         \"type\": \"folder\"\n      },\n"
           "      \"other\": {\n         \"children\": [  ],\n         \"id\": \"2\",\n"
           "         \"name\": \"Other bookmarks\",\n         \"type\": \"folder\"\n      },\n"
           "      \"synced\": {\n         \"children\": [  ],\n         \"id\": \"3\",\n"
           "         \"name\": \"Mobile bookmarks\",\n         \"type\": \"folder\"\n      }\n"
           "   },\n   \"version\": 1\n}\n";
    return out;
}

// The tables and indexes of a current Firefox profile, as far as the import
// and the bare query read them.
bool writePlaces(const QString &path)
{
    // Gathers the result of every statement. The call stands to the left of the && each time, so
    // later statements still run after a failure while the false sticks.
    bool ok = true;
    {
        // The connection and its queries live in a block of their own because removeDatabase below
        // must find no object still using the connection; otherwise Qt warns and the queries stop
        // working.
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen"));
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        // The order matters: the tables come before the indexes on them and the rows. The last
        // statement adds the six fixed folders, with ids 1 to 6, the root being 1 and the parent
        // of the others.
        for (const char *statement : { "PRAGMA journal_mode=WAL",
                 "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title "
                 "LONGVARCHAR,"
                 " rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 "
                 "NOT NULL,"
                 " typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL,"
                 " last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL,"
                 " url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT,"
                 " origin_id INTEGER)",
                 "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER "
                 "DEFAULT NULL,"
                 " parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, "
                 "folder_type TEXT,"
                 " dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL "
                 "DEFAULT 0,"
                 " syncChangeCounter INTEGER NOT NULL DEFAULT 1)",
                 "CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name VARCHAR(32) "
                 "UNIQUE NOT NULL)",
                 "CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER NOT NULL,"
                 " anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0,"
                 " expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT "
                 "0,"
                 " lastModified INTEGER DEFAULT 0)",
                 "CREATE UNIQUE INDEX moz_places_url_hashindex ON moz_places (url_hash, url)",
                 "CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid)",
                 "CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type)",
                 "CREATE INDEX moz_bookmarks_parentindex ON moz_bookmarks (parent, position)",
                 "CREATE UNIQUE INDEX moz_bookmarks_guid_uniqueindex ON moz_bookmarks (guid)",
                 "INSERT INTO moz_bookmarks (id, type, parent, position, title, guid) VALUES"
                 " (1, 2, 0, 0, '', 'root________'), (2, 2, 1, 0, 'menu', 'menu________'),"
                 " (3, 2, 1, 1, 'toolbar', 'toolbar_____'), (4, 2, 1, 2, 'tags', 'tags________'),"
                 " (5, 2, 1, 3, 'unfiled', 'unfiled_____'), (6, 2, 1, 4, 'mobile', "
                 "'mobile______')" }) {
            ok = q.exec(QString::fromLatin1(statement)) && ok;
        }
        // One transaction spans all 201,000 inserts: 1000 folders, 100,000 bookmarks and as many
        // places. Without it SQLite would commit after each of them. The two inserts are prepared
        // once and only bound anew for each row.
        db.transaction();
        QSqlQuery place(db);
        place.prepare(QStringLiteral("INSERT INTO moz_places (id, url, title, url_hash, guid,"
                                     " last_visit_date) VALUES (?, ?, ?, ?, ?, ?)"));
        QSqlQuery mark(db);
        mark.prepare(
            QStringLiteral("INSERT INTO moz_bookmarks (id, type, fk, parent, position, title,"
                           " dateAdded, lastModified, guid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Adds one row to moz_bookmarks; type is 2 for a folder and 1 for a bookmark. The values
        // must stay in the order of the placeholders above. The guid is padded to 12 characters,
        // as in g00000000100 for id 100, and is unique because the id is, which the unique index
        // on guid demands.
        auto addMark = [&](int id, int type, const QVariant &fk, int parent, int position,
                           const QString &title) {
            const QVariantList values { id, type, fk, parent, position, title,
                qint64(1600000000000000) + id, qint64(1600000000000000) + id,
                QStringLiteral("g%1").arg(id, 11, 10, QLatin1Char('0')) };
            for (int i = 0; i < values.size(); ++i)
                mark.bindValue(i, values.at(i));
            ok = mark.exec() && ok;
        };
        // Starts above the six fixed folders. Folders and bookmarks draw from the same counter:
        // the first folder is 100 with the bookmarks 101 to 200, and the second is 201.
        int id = 100;
        int placeId = 1;
        for (int f = 0; f < folderCount; ++f) {
            // Shuffled positions: the importer must sort, the bare query not.
            const int folder = id++;
            // Odd folders go under the menu (2) and even ones under the toolbar (3). The positions
            // jump about: f = 1 gets 919 and f = 2 gets 838. The null fk marks a row without a
            // place.
            addMark(folder, 2, QVariant(), f % 2 ? 2 : 3, (f * 7919) % folderCount,
                QStringLiteral("Folder %1").arg(f));
            for (int b = 0; b < bookmarksPerFolder; ++b, ++placeId) {
                // The place number also serves as url_hash, and with its prefix as guid, so both
                // unique indexes on moz_places hold. Every third place has a visit date; the
                // others get NULL.
                const QVariantList values { placeId,
                    QStringLiteral("https://www.example.com/pages/%1?ref=bench").arg(placeId),
                    QStringLiteral("Page %1").arg(placeId), placeId,
                    QStringLiteral("p%1").arg(placeId, 11, 10, QLatin1Char('0')),
                    placeId % 3 ? QVariant() : QVariant(qint64(1700000000000000)) };
                for (int i = 0; i < values.size(); ++i)
                    place.bindValue(i, values.at(i));
                ok = place.exec() && ok;
                // Positions within a folder run 0, 37, 74, 11 and so on, each of 0 to 99 once, so
                // insertion order is not the order to be shown.
                addMark(id++, 1, placeId, folder, (b * 37) % bookmarksPerFolder,
                    QStringLiteral("Page %1 \u2013 a title of some length").arg(placeId));
            }
        }
        // Commits even when an insert has failed, but still reports that failure to the caller.
        ok = db.commit() && ok;
        // Has to follow the commit, since a checkpoint cannot run inside the transaction. It
        // copies the pages from the write-ahead log into the main file, whose size main prints,
        // and cuts the log to zero length.
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("gen"));
    return ok;
}

// Returns the number of rows read, or -1 if the database cannot be opened. A full read gives
// 101,006: the bookmarks, their folders and the six fixed ones. Opening the connection is part of
// what the caller times.
qint64 bareSelect(const QString &path)
{
    qint64 rows = 0;
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
        db.setDatabaseName(path);
        // Connect options take effect only if they are set before open().
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            return -1;
        QSqlQuery q(db);
        // Set before exec, so that the query does not keep the rows it has passed; a cache of
        // 100,000 rows would slow the yardstick and flatter the importer.
        q.setForwardOnly(true);
        // The LEFT JOIN keeps the folders, which have no place, with a NULL url; an inner join
        // would drop them.
        q.exec(QStringLiteral("SELECT b.id, b.type, b.parent, b.position, b.title, p.url"
                              " FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk"));
        while (q.next()) {
            // Fetches all six columns, so that the yardstick pays for getting the values out and
            // not just for stepping through the rows.
            for (int i = 0; i < 6; ++i)
                q.value(i);
            ++rows;
        }
        db.close();
    }
    // The same connection name is used again in the next round, so it has to be free by then.
    QSqlDatabase::removeDatabase(QStringLiteral("bare"));
    return rows;
}

// The target itself still counts as met: a ratio of exactly 1.3 passes a target of 1.3.
void verdict(const char *what, double ratio, double target)
{
    std::printf("target: %s at most %.1fx: %.2fx %s\n", what, target, ratio,
        ratio <= target ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Qt needs an application object before it can load the SQL driver plugin.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const int total = folderCount * bookmarksPerFolder;

    // (a) Chromium.
    const QString bookmarks = dir.filePath(QStringLiteral("Bookmarks"));
    const QByteArray json = chromiumFile();
    {
        // Leaving this block closes the file, so all its bytes are written before the importer
        // opens it.
        QFile file(bookmarks);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            return 1;
    }
    // The checksum is wrong on purpose: its warning would come once a round.
    // (The environment is read when the application starts: too late here.)
    QLoggingCategory::setFilterRules(QStringLiteral("vf.bookmarks.warning=false"));
    // Set in the timed lambda and printed below, so the parse has a visible result. For this file
    // it is 3: checksum, roots and version.
    int parsed = 0;
    const double fromJson = best([&] { parsed = QJsonDocument::fromJson(json).object().size(); });
    Counts chromium;
    // Each round builds a new importer, so no state carries over. Its time includes reading the
    // file, whereas the yardstick parses bytes already in memory.
    const double chromiumImport = best([&] {
        VelChromiumBookmarkImporterImpl importer;
        chromium = countImport(importer, bookmarks);
    });
    std::printf("Chromium import: %d bookmarks in %d folders, file %.1f MB; best of %d rounds\n",
        total, folderCount, json.size() / 1e6, rounds);
    std::printf("%-46s %8s %10s\n", "step", "seconds", "vs fromJson");
    std::printf(
        "%-46s %8.3f %9.2fx\n", "QJsonDocument::fromJson of the bytes alone", fromJson, 1.0);
    std::printf("%-46s %8.3f %9.2fx\n", "import from the file, sink that counts", chromiumImport,
        chromiumImport / fromJson);
    // The bookmark count should equal the total printed above; a smaller one means that the import
    // skipped entries and its time is not comparable.
    std::printf("events: %d bookmarks, %d folders, %d endFolder (document keys %d)\n",
        chromium.bookmarks, chromium.folders, chromium.ends, parsed);
    verdict("Chromium import vs fromJson", chromiumImport / fromJson, 1.3);

    // (b) Firefox.
    const QString places = dir.filePath(QStringLiteral("places.sqlite"));
    // Generating the database is not timed; any failed statement ends the run here, before a
    // figure could come from a partial file.
    if (!writePlaces(places)) {
        std::fprintf(stderr, "bench_browsers: cannot write %s\n", qPrintable(places));
        return 1;
    }
    qint64 rows = 0;
    const double bare = best([&] { rows = bareSelect(places); });
    Counts firefox;
    const double firefoxImport = best([&] {
        VelFirefoxBookmarkImporterImpl importer;
        firefox = countImport(importer, places);
    });
    std::printf(
        "\nFirefox import: places.sqlite of %d bookmarks in %d folders, %.1f MB; best of %d "
        "rounds\n",
        total, folderCount, QFileInfo(places).size() / 1e6, rounds);
    std::printf("%-46s %8s %10s\n", "step", "seconds", "vs SELECT");
    std::printf("%-46s %8.3f %9.2fx\n", "bare SELECT, bookmarks joined with places", bare, 1.0);
    std::printf("%-46s %8.3f %9.2fx\n", "import (copy, read, order), sink that counts",
        firefoxImport, firefoxImport / bare);
    // The cast makes the argument match %lld on platforms where qint64 is not the same type as
    // long long.
    std::printf("rows %lld; events: %d bookmarks, %d folders, %d endFolder\n",
        static_cast<long long>(rows), firefox.bookmarks, firefox.folders, firefox.ends);
    verdict("Firefox import vs bare SELECT", firefoxImport / bare, 1.5);
    // Reached whether or not the targets were met; only a failure to set up the files returns 1.
    return 0;
}
