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

// The library's warnings go to stderr in the tool's own voice; the messages a
// damaged or unreadable collection gives are remembered, so that an edit is
// refused instead of saving over what could not be read.
QStringList g_collectionProblems;
namespace {
QtMessageHandler g_previousHandler = nullptr;
}
int g_warnings = 0;
bool g_quiet = false; // set while the tool asks something it reports itself

static void messageHandler(
    QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || g_quiet)
        return;
    if (qstrcmp(context.category, "vf.bookmarks") != 0) {
        g_previousHandler(type, context, message);
        return;
    }
    if (message.contains(QLatin1String("Damaged bookmark file"))
        || message.contains(QLatin1String("could not be read"))
        || message.contains(QLatin1String("cannot be read")))
        g_collectionProblems.append(message);
    ++g_warnings;
    err() << "velbookmarks: " << message << Qt::endl;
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
        fail(QStringLiteral("not a URL: \"%1\"").arg(text));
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

// Edits are refused on a collection that could not be read: the library
// keeps the file, and the user should look at it first.
void Tool::requireSound()
{
    if (!g_collectionProblems.isEmpty())
        fail(QStringLiteral("collection \"%1\" not changed: %2")
                 .arg(manager->path(), g_collectionProblems.constFirst()));
    // Also when the library kept its copy of the damaged file earlier and
    // says nothing of it now.
    const VelError readError = manager->lastError();
    if (readError.isError())
        fail(QStringLiteral("collection \"%1\" not changed: %2")
                 .arg(manager->path(), readError.reason()));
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
        fail(QStringLiteral("bad address \"%1\" (addresses look like /0/2)").arg(address));
    g_quiet = true;
    const VelBookmark bookmark = manager->findByAddress(address);
    g_quiet = false;
    if (bookmark.isNull())
        fail(QStringLiteral("no entry at %1").arg(address));
    return bookmark;
}

VelBookmarkGroup Tool::folderAt(const QString &address)
{
    const VelBookmark bookmark = entryAt(address);
    if (!bookmark.isGroup())
        fail(QStringLiteral("%1 is not a folder").arg(address));
    return bookmark.toGroup();
}

void Tool::save(const VelBookmarkGroup &changed)
{
    QString lastError;
    QObject::connect(manager, &VelBookmarkManager::error,
        [&lastError](const QString &message) { lastError = message; });
    manager->emitChanged(changed);
    if (!lastError.isEmpty())
        fail(lastError);
}
