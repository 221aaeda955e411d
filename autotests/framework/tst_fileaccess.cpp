#include "veltest.h"

#include <velfileaccess_p.h>

#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

// Reading a whole file: a large one in parts on several threads gives the
// same bytes as one plain read.
class FileAccessTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readInParts_data();
    void readInParts();
};

void FileAccessTest::readInParts_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("parts");
    QTest::addColumn<bool>("busyPool");
    const qint64 least = VelFileAccess::minimumPartedRead;
    QTest::newRow("smallest parted, 2") << least << 2 << false;
    QTest::newRow("odd size, 3") << least + 7 << 3 << false;
    QTest::newRow("larger, 4") << 3 * least + 1 << 4 << false;
    QTest::newRow("below the least, 4") << least - 1 << 4 << false;
    // No thread of the pool comes free: the caller reads every part.
    QTest::newRow("busy pool, 4") << least + 5 << 4 << true;
}

void FileAccessTest::readInParts()
{
    QFETCH(qint64, size);
    QFETCH(int, parts);
    QFETCH(bool, busyPool);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    QByteArray bytes(int(size), Qt::Uninitialized);
    // Every position different from its neighbours, so that a part read
    // into the wrong place shows.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((quint32(i) * 2654435761u) >> 24);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), size);
    file.close();

    QThreadPool pool;
    QSemaphore release;
    if (busyPool) {
        pool.setMaxThreadCount(1);
        pool.start([&release] { release.acquire(); });
    }
    VelFileAccess::Identity identity;
    const VelResult<QByteArray> read = VelFileAccess::readFile(path, size, &identity, &pool, parts);
    release.release();
    QVERIFY(read.isOk());
    QVERIFY(read.value() == bytes);
    QCOMPARE(identity.size, size);
}

VELTEST_MAIN(FileAccessTest)
#include "tst_fileaccess.moc"
