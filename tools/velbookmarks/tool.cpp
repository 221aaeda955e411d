#include "tool.h"

#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Every failure ends the program with one line on stderr.
[[noreturn]] void fail(const QString &message, int code)
{
    out().flush();
    err() << "velbookmarks: " << message << Qt::endl;
    ::exit(code);
}

void warn(const QString &message)
{
    out().flush();
    err() << "velbookmarks: " << Tool::tr("warning: %1").arg(message) << Qt::endl;
}

namespace {
QtMessageHandler g_previousHandler = nullptr;
}
int g_warnings = 0;
bool g_verbose = false;

static void messageHandler(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (qstrcmp(context.category, "vf.bookmarks") != 0) {
        g_previousHandler(type, context, message);
        return;
    }
    ++g_warnings;
    if (g_verbose)
        err() << "velbookmarks: " << message << Qt::endl;
}

QString bookmarkCount(int n)
{
    return n == 1 ? Tool::tr("1 bookmark") : Tool::tr("%1 bookmarks").arg(n);
}

QString folderCount(int n)
{
    return n == 1 ? Tool::tr("1 folder") : Tool::tr("%1 folders").arg(n);
}

// A URL as the user typed it. A "%" that starts no escape is escaped on its
// own first: QUrl would otherwise re-encode every "%" of the URL, breaking the
// valid escapes of bookmarklets and keyword searches.
static QUrl urlFromArgument(const QString &text)
{
    auto isHex = [&text](int i) {
        if (i >= text.size())
            return false;
        const char16_t c = text.at(i).unicode();
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    QString escaped;
    escaped.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        escaped += text.at(i);
        if (text.at(i) == QLatin1Char('%') && !(isHex(i + 1) && isHex(i + 2)))
            escaped += QLatin1String("25");
    }
    return QUrl::fromUserInput(escaped);
}

QString urlTextFromArgument(const QString &text)
{
    const QString trimmed = text.trimmed();
    const int colon = trimmed.indexOf(QLatin1Char(':'));
    bool scheme = colon > 0 && trimmed.at(0).isLetter() && trimmed.at(0).unicode() < 128;
    for (int i = 1; scheme && i < colon; ++i) {
        const char16_t c = trimmed.at(i).unicode();
        scheme = c < 128 && (QChar(c).isLetterOrNumber() || c == '+' || c == '-' || c == '.');
    }
    // A digit after the colon is a port: "localhost:8080" has no scheme.
    if (scheme && colon + 1 < trimmed.size() && !trimmed.at(colon + 1).isDigit())
        return trimmed;
    const QUrl url = urlFromArgument(trimmed);
    if (!url.isValid() || trimmed.isEmpty())
        fail(Tool::tr("not a URL: \"%1\"").arg(text));
    return url.toString(QUrl::FullyEncoded);
}

QString kindOf(const VelBookmark &bookmark)
{
    if (bookmark.isGroup())
        return QStringLiteral("folder");
    if (bookmark.isSeparator())
        return QStringLiteral("separator");
    return QStringLiteral("bookmark");
}

QString urlOf(const VelBookmark &bookmark)
{
    if (bookmark.isGroup() || bookmark.isSeparator())
        return QString();
    return bookmark.urlText();
}

// Walks a folder's entries; the address of each is derived from its parent's
// and its position, so listing a large collection stays linear.
void walk(const VelBookmarkGroup &group, const QString &address, int depth,
    const std::function<void(const VelBookmark &, const QString &, int)> &visit)
{
    int position = 0;
    for (VelBookmark child = group.first(); !child.isNull(); child = group.next(child)) {
        const QString childAddress = address + QLatin1Char('/') + QString::number(position++);
        visit(child, childAddress, depth);
        if (child.isGroup())
            walk(child.toGroup(), childAddress, depth + 1, visit);
    }
}

void installMessageHandler()
{
    g_previousHandler = qInstallMessageHandler(messageHandler);
}

void Tool::usageError(const QString &why)
{
    const QString see = tr("see velbookmarks %1 --help").arg(command);
    if (why.isEmpty())
        fail(tr("usage: velbookmarks %1 (%2)").arg(syntax, see));
    fail(tr("%1 (%2)").arg(why, see));
}

void Tool::expectArguments(int min, int max)
{
    const int given = parser.positionalArguments().size() - 1;
    if (given < min || given > max)
        usageError();
}

// The library keeps a file it could not read as it is; the user should look
// at it before anything is done with what could be read of it.
void Tool::requireSound()
{
    if (!readError.isError())
        return;
    if (readError.code() == VelError::FormatError && readError.line() > 0)
        fail(tr("cannot read collection %1: it is damaged at line %2, column %3; the file is "
                "left as it is")
                 .arg(manager->path())
                 .arg(readError.line())
                 .arg(readError.column()));
    fail(tr("cannot read collection %1: %2").arg(manager->path(), readError.reason()));
}

VelBookmark Tool::entryAt(const QString &address)
{
    if (address.isEmpty() || address == QLatin1String("/"))
        return root();
    const QStringList parts = address.split(QLatin1Char('/'));
    bool valid = address.startsWith(QLatin1Char('/')) && parts.size() > 1;
    for (int i = 1; valid && i < parts.size(); ++i) {
        bool ok = false;
        const int position = parts.at(i).toInt(&ok);
        valid = ok && position >= 0 && parts.at(i) == QString::number(position);
    }
    if (!valid)
        fail(tr("bad address \"%1\" (addresses look like /0/2)").arg(address));
    const VelBookmark bookmark = manager->findByAddress(address);
    if (bookmark.isNull())
        fail(tr("no entry at %1").arg(address));
    return bookmark;
}

VelBookmarkGroup Tool::folderAt(const QString &address)
{
    const VelBookmark bookmark = entryAt(address);
    if (!bookmark.isGroup())
        fail(tr("%1 is not a folder").arg(address));
    return bookmark.toGroup();
}

void Tool::save(const VelBookmarkGroup &changed)
{
    // As emitChanged() does, with the save's own outcome: a save that
    // succeeded may still report its backup copy as failed.
    if (!manager->save(true)) {
        const VelError error = manager->lastError();
        fail(tr("cannot save collection %1: %2")
                 .arg(manager->path(),
                     error.isError() ? error.reason()
                                     : VelError(VelError::WriteError, QString()).reason()));
    }
    if (manager->lastError().isError())
        warn(tr("collection %1 saved, but its backup copy could not be written: %2")
                 .arg(manager->path(), manager->lastError().reason()));
    Q_EMIT manager->bookmarksChanged(changed.address());
}
