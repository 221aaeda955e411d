// The editor's sync: the File menu's Sync Now and the state in the status bar,
// against nothing configured, a port nobody listens on and a real server.

#include "veltest.h"

#include "davserver.h"
#include "editorwindow.h"

#include <velbookmarks.h>

#include <QAction>
#include <QInputDialog>
#include <QLabel>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// Beta sits inside a folder and Alpha at the top level, so finding both on the server shows that
// nested and top-level entries arrived.
const char fixture[] = "<!DOCTYPE xbel>\n<xbel>"
                       "<folder><title>Work</title>"
                       "<bookmark href=\"https://b.example/\"><title>Beta</title></bookmark>"
                       "</folder>"
                       "<bookmark href=\"https://a.example/\"><title>Alpha</title></bookmark>"
                       "</xbel>\n";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestEditorSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A false fileKept means the bytes are not compared, not that they must change.
    void syncNow_data()
    {
        QTest::addColumn<QString>("server"); // none, closed or rclone
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("state"); // the label's text at the end starts with it
        QTest::addColumn<bool>("fileKept"); // the collection's bytes stay as they were

        QTest::newRow("no configuration")
            << QStringLiteral("none") << false << QStringLiteral("Not synced") << true;
        QTest::newRow("closed port")
            << QStringLiteral("closed") << true << QStringLiteral("Sync failed: ") << true;
        QTest::newRow("server") << QStringLiteral("rclone") << true << QStringLiteral("Synced at ")
                                << false;
    }

    void syncNow()
    {
        QFETCH(QString, server);
        QFETCH(bool, enabled);
        QFETCH(QString, state);
        QFETCH(bool, fileKept);

        // Declared before the window, so the server outlives it and is still up when the remote
        // file is read.
        std::unique_ptr<DavServer> dav;
        QUrl url;
        if (server == QLatin1String("closed")) {
            // A port that was just free: nothing answers there.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QUrl(QStringLiteral("http://127.0.0.1:%1/dav/").arg(probe.serverPort()));
        } else if (server == QLatin1String("rclone")) {
            dav.reset(new DavServer);
            const QString why = dav->start();
            // An empty string means the server is up; any other text is the reason the row is
            // skipped rather than failed.
            if (!why.isEmpty())
                QSKIP(qPrintable(why));
            url = dav->url();
        }

        const auto dir = std::make_shared<QTemporaryDir>();
        m_dirs.append(dir); // managers live as long as the application
        const QString path = dir->filePath(QStringLiteral("bookmarks.xml"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture);
        // Closed here so that the fixture is on disk before the manager is asked for the path.
        file.close();
        VelBookmarkManager *manager = VelBookmarkManager::managerForFile(path, QString());
        manager->setAutoErrorHandlingEnabled(false, nullptr);
        // Only the "no configuration" row has an empty address. The object that configures is gone
        // after this block, so the window's own sync has to find the settings by itself.
        if (!url.isEmpty()) {
            // An announced message that never comes fails the test, so this also demands the
            // warning about plain HTTP.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("plain HTTP")));
            VelBookmarkSync setup(manager);
            QCOMPARE(setup.configure(url, DavServer::user()).reason(), QString());
        }
        // Read after configure(), so the comparison below covers the sync alone.
        const QByteArray before = readAll(path);

        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
        EditorWindow window(manager, EditorOptions());
        // Milliseconds, all well below the 30000 allowed for the whole sync further down.
        window.sync()->setTimeout(5000);
        window.sync()->setLockPollInterval(50);
        window.sync()->setLockWaitLimit(2000);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction *act = window.action(QStringLiteral("syncNow"));
        QCOMPARE(act->isEnabled(), enabled);
        QCOMPARE(window.syncState()->text(), QStringLiteral("Not synced"));

        // The password is asked for (no secret store here) and given, masked.
        int asked = 0;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QTimer answer;
        // The timer keeps firing while the modal dialog runs its own event loop, which is how the
        // test can answer it. Ticks with no input dialog up do nothing, and the counter shows how
        // often the password was wanted.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++asked;
            echo = dialog->textEchoMode();
            dialog->setTextValue(DavServer::password());
            dialog->accept();
        });
        answer.start(20);
        // Each call covers one message, so the two equal lines stand for two warnings. They must
        // be registered before the action is triggered.
        if (enabled) {
            // What the offscreen platform says when the dialog shows.
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support propagateSizeHints()");
            // The sync logs each failure: first the missing password.
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("^Sync failed: no secret store")));
            if (server == QLatin1String("closed"))
                QTest::ignoreMessage(QtWarningMsg,
                    QRegularExpression(
                        QStringLiteral("^Sync failed: the server could not be reached")));
        }
        act->trigger();
        if (enabled) {
            // Checked before events are processed again: the action must be off as soon as a sync
            // starts, so that a second cannot be started on top.
            QVERIFY(!act->isEnabled());
            // All three must hold at once, since the first attempt fails for want of a password
            // and a stopped sync alone does not prove that the final result is in.
            QTRY_VERIFY_WITH_TIMEOUT(!window.sync()->isRunning() && act->isEnabled()
                    && window.syncState()->text().startsWith(state),
                30000);
            // Once only, even on the closed port: a server out of reach must not bring the
            // password question back.
            QCOMPARE(asked, 1);
            QCOMPARE(echo, QLineEdit::Password);
        }
        // For the row without configuration this is the check that the state is still "Not synced"
        // after the trigger.
        QVERIFY2(
            window.syncState()->text().startsWith(state), qPrintable(window.syncState()->text()));
        if (fileKept)
            QCOMPARE(readAll(path), before);
        if (dav) {
            const QByteArray remote = dav->get(VelBookmarkSync::defaultFileName());
            QVERIFY(remote.contains("Alpha") && remote.contains("Beta"));
        }
        // The variable names a folder for screenshots; the row "closed port" is saved there as
        // closed-port.png.
        if (qEnvironmentVariableIsSet("EDITORSYNC_GRAB"))
            window.grab().save(QStringLiteral("%1/%2.png")
                                   .arg(qEnvironmentVariable("EDITORSYNC_GRAB"),
                                       QString::fromLatin1(QTest::currentDataTag())
                                           .replace(QLatin1Char(' '), QLatin1Char('-'))));
        // The password was kept by the window's sync only, in no file.
        QVERIFY(!readAll(path).contains(DavServer::password().toUtf8()));
    }

private:
    // Shared pointers because a QTemporaryDir cannot be copied into a list. The folders are
    // removed when the test object goes, not after each row.
    QList<std::shared_ptr<QTemporaryDir>> m_dirs;
};

VELTEST_MAIN(TestEditorSync)
#include "tst_editorsync.moc"
