// The demo host's scripted tour, run offscreen as `make demo` runs it without
// a display: every step leaves a picture of the window that shows something.

#include "veltest.h"

#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

class TestDemoTour : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tour()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcess demo;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        demo.setProcessEnvironment(environment);
        demo.start(QStringLiteral(VEL_DEMO_PATH), { QStringLiteral("--tour"), dir.path() });
        QVERIFY(demo.waitForFinished(60000));
        const QString output = QString::fromUtf8(demo.readAllStandardOutput());
        QCOMPARE(demo.exitStatus(), QProcess::NormalExit);
        QVERIFY2(demo.exitCode() == 0,
            qPrintable(output + QString::fromUtf8(demo.readAllStandardError())));

        // What each menu shows is printed too.
        QVERIFY2(output.contains(QLatin1String("    Reading & Reference >")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("    Delete Bookmark")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("Add Bookmark dialog: added \"Qt\"")),
            qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("    Imported from other-browser.html >")),
            qPrintable(output));

        const QStringList shots = { QStringLiteral("01-bookmarks-menu"),
            QStringLiteral("02-submenu"), QStringLiteral("03-context-menu"),
            QStringLiteral("04-add-dialog"), QStringLiteral("05-after-import") };
        QSize size;
        for (const QString &shot : shots) {
            const QImage image(dir.filePath(shot + QLatin1String(".png")));
            QVERIFY2(!image.isNull(), qPrintable(shot));
            if (size.isEmpty())
                size = image.size();
            QCOMPARE(image.size(), size); // the window's size, every time
            QVERIFY(size.width() >= 640 && size.height() >= 400);
            // Not blank: text and frames give many colours.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3) {
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            }
            QVERIFY2(colours.size() > 20, qPrintable(shot));
        }
    }
};

VELTEST_MAIN(TestDemoTour)
#include "tst_demotour.moc"
