/*
 * Replays kept input files through the registered fuzz targets, one test row for each file. The
 * data function walks the target list and gives each row an index into it and a file path; replay
 * fetches the list again and calls the target at that index with the file's bytes. Broken rules
 * come back through a failure handler that appends to a static list, which is cleared before each
 * run and must be empty after it.
 */
#include <velfuzz.h>
#include <veltest.h>

#include <QDir>
#include <QLoggingCategory>

// Each input a fuzzer once broke the library with, and each seed, run through
// the fuzz target's own code: no crash, no sanitizer report, no broken rule.
class TestFuzzRegressions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void replay_data();
    void replay();

private:
    static void recordFailure(const QString &message);
    // Static because recordFailure is handed over as a plain function, with no test object to
    // store messages in.
    static QStringList failures;
};

QStringList TestFuzzRegressions::failures;

void TestFuzzRegressions::recordFailure(const QString &message)
{
    failures.append(message);
}

void TestFuzzRegressions::initTestCase()
{
    // The inputs are broken files: the readers' warnings about them are expected.
    QLoggingCategory::setFilterRules(QStringLiteral("*.warning=false\n*.critical=false"));
    VelFuzz::setFailureHandler(recordFailure);
    QVERIFY(!VelFuzz::registeredTargets().isEmpty());
}

void TestFuzzRegressions::replay_data()
{
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("path");
    const QList<QPair<QString, VelFuzz::Target>> targets = VelFuzz::registeredTargets();
    int inputs = 0;
    for (int i = 0; i < targets.size(); ++i) {
        // A target named t takes its files from regressions/t, then corpus/t, both below
        // VEL_FUZZ_DIR. A missing directory lists no files and so adds no rows.
        for (const char *kind : { "regressions", "corpus" }) {
            const QDir dir(QStringLiteral(VEL_FUZZ_DIR "/") + QLatin1String(kind) + QLatin1Char('/')
                + targets.at(i).first);
            const QStringList names = dir.entryList(QDir::Files, QDir::Name);
            for (const QString &name : names) {
                const QString row = targets.at(i).first + QLatin1Char('/') + QLatin1String(kind)
                    + QLatin1Char('/') + name;
                QTest::newRow(qPrintable(row)) << i << dir.filePath(name);
                ++inputs;
            }
        }
    }
    if (inputs == 0)
        QSKIP("no kept fuzz inputs");
}

void TestFuzzRegressions::replay()
{
    QFETCH(int, target);
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray input = file.readAll();
    // Messages left by an earlier row would otherwise fail this one.
    failures.clear();
    VelFuzz::registeredTargets().at(target).second(
        reinterpret_cast<const uint8_t *>(input.constData()), size_t(input.size()));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

VELTEST_MAIN(TestFuzzRegressions)
#include "tst_fuzzregressions.moc"
