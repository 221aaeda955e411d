// The sync command: sets up and runs the sync of the collection with a
// WebDAV server.

#include "tool.h"

#include <QEventLoop>
#include <QFileInfo>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// One line of standard input, without its line end.
QString readLine()
{
    // The stream reads ahead, so input after the first line may be lost with it. That is enough
    // here, as a run of sync() takes at most one line from standard input.
    QTextStream in(stdin);
    QString line = in.readLine();
    while (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// Asks on the terminal, without echoing what is typed.
QString askPassword(const QString &prompt)
{
    // Checked before the prompt, so that a script without a terminal gets an error instead of
    // input being taken for an interactive answer.
    if (!::isatty(STDIN_FILENO))
        fail(Tool::tr("there is no terminal to ask for the password on; give it with "
                      "--password-stdin"));
    err() << prompt << Qt::flush;
    termios saved {};
    // If the terminal's settings cannot be read, they are neither changed nor restored, and the
    // password is typed with echo.
    const bool quiet = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (quiet) {
        termios silent = saved;
        // Only the echo is switched off; line editing such as backspace keeps working. TCSAFLUSH
        // also discards what was typed before the prompt.
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const QString password = readLine();
    if (quiet)
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The Enter key was not echoed either, so the line is ended here.
    err() << '\n' << Qt::flush;
    return password;
}

} // namespace

// Registers the options that Tool::sync() looks up by the same names, so a rename has to be made
// in both places. They must be added before the parser processes the command line.
void syncOptions(QCommandLineParser &parser)
{
    parser.addOption({ QStringLiteral("setup"),
        Tool::tr("Set up the sync with the WebDAV folder at URL (https://; http:// only on this "
                 "machine) and store the password."),
        QStringLiteral("URL") });
    parser.addOption(
        { QStringLiteral("user"), Tool::tr("The user name on the server."), QStringLiteral("U") });
    parser.addOption({ QStringLiteral("file-name"),
        Tool::tr("The file on the server (default: %1).").arg(VelBookmarkSync::defaultFileName()),
        QStringLiteral("NAME") });
    parser.addOption({ QStringLiteral("password-file"),
        Tool::tr("Read the password from this file of mode 0600 at each sync, where no secret "
                 "store answers."),
        QStringLiteral("PATH") });
    parser.addOption({ QStringLiteral("password-stdin"),
        Tool::tr("Read the password from the first line of standard input.") });
}

int Tool::sync()
{
    expectArguments(0, 0);
    VelBookmarkSync sync(manager);
    sync.setSyncAfterSave(-1);
    const bool fromStdin = parser.isSet(QStringLiteral("password-stdin"));

    if (parser.isSet(QStringLiteral("setup"))) {
        const QString passwordFile = parser.value(QStringLiteral("password-file"));
        // The path of the password file is made absolute against the current directory, because
        // later syncs read it and may be started from elsewhere.
        const VelError error = sync.configure(QUrl(parser.value(QStringLiteral("setup"))),
            parser.value(QStringLiteral("user")),
            parser.isSet(QStringLiteral("file-name")) ? parser.value(QStringLiteral("file-name"))
                                                      : VelBookmarkSync::defaultFileName(),
            passwordFile.isEmpty() ? QString() : QFileInfo(passwordFile).absoluteFilePath());
        if (error.isError())
            fail(error.reason());
        if (sync.serverUrl().scheme() == QLatin1String("http"))
            warn(tr("syncing over plain HTTP with %1: the password goes unencrypted")
                     .arg(sync.serverUrl().host()));
        // A password file alone ends the setup without touching the secret store. Together with
        // --password-stdin the run goes on, and the password read there is stored as well.
        if (!passwordFile.isEmpty() && !fromStdin) {
            out() << tr("set up: %1 (password read from %2 at each sync)")
                         .arg(sync.serverUrl().toString() + sync.fileName(), passwordFile)
                  << '\n';
            return 0;
        }
        const QString password = fromStdin ? readLine() : askPassword(tr("Password: "));
        // Starts out as an error, so that only an outcome delivered by the signal can turn it into
        // success.
        VelError stored(VelError::UnknownError, tr("the secret store did not answer"));
        QEventLoop loop;
        // With loop as context the connection ends when loop is destroyed, which happens before
        // stored, declared earlier, goes away.
        QObject::connect(
            &sync, &VelBookmarkSync::passwordStored, &loop, [&](const VelError &outcome) {
                stored = outcome;
                loop.quit();
            });
        sync.storePassword(password);
        loop.exec();
        if (stored.isError())
            fail(tr("set up, but the password is not stored: %1").arg(stored.reason()));
        out() << tr("set up: %1 (password in the secret store)")
                     .arg(sync.serverUrl().toString() + sync.fileName())
              << '\n';
        return 0;
    }

    if (fromStdin)
        sync.setPassword(readLine());
    VelError failure;
    // A signal may arrive while syncNow() is still running, and quit() has no effect on a loop
    // that has not started. Without this flag, exec() would then wait for a signal that has
    // already passed.
    bool done = false;
    QEventLoop loop;
    QObject::connect(&sync, &VelBookmarkSync::synced, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&sync, &VelBookmarkSync::failed, &loop, [&](const VelError &error) {
        failure = error;
        done = true;
        loop.quit();
    });
    sync.syncNow();
    if (!done)
        loop.exec();
    // failure is filled only by the failed signal, so after synced it is still the default value
    // and the summary is printed.
    if (failure.isError())
        fail(tr("cannot sync: %1").arg(failure.reason()));
    const VelBookmarkSync::Summary summary = sync.lastSummary();
    out() << tr("synced: sent %1, received %2, merged %3, conflicts %4")
                 .arg(summary.sent)
                 .arg(summary.received)
                 .arg(summary.merged)
                 .arg(summary.conflicts)
          << '\n';
    return 0;
}
