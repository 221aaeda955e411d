#include "velcatalogueloader_p.h"

#include "velbookmarkslog_p.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QThread>
#include <QTranslator>

#include <dlfcn.h>

namespace VelCatalogueLoader {

static const QLatin1String catalogueName("velbookmarks5_qt");

QString relativePath(const QString &language)
{
    return QLatin1String("locale/") + language + QLatin1String("/LC_MESSAGES/") + catalogueName
        + QLatin1String(".qm");
}

QString installedDataDir()
{
    // The data directory lies where the install put it relative to the
    // library, so it is found wherever the prefix was installed or moved to.
    Dl_info info;
    if (!dladdr(static_cast<const void *>(&catalogueName), &info) || !info.dli_fname)
        return QString();
    const QFileInfo library(QFile::decodeName(info.dli_fname));
    const QString dir = library.canonicalPath();
    return QDir::cleanPath(QDir(dir.isEmpty() ? library.absolutePath() : dir)
                               .absoluteFilePath(QStringLiteral(VEL_LIBDIR_TO_DATADIR)));
}

static QString locateCatalogue(const QString &language)
{
    // This platform has no application-package prefix: the catalogues live
    // below the generic data directories (XDG_DATA_HOME, XDG_DATA_DIRS), then
    // below the one the library was installed with.
    const QString relative = relativePath(language);
    QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, relative);
    if (!path.isEmpty())
        return path;
    const QString dataDir = installedDataDir();
    if (dataDir.isEmpty())
        return QString();
    const QString installed = dataDir + QLatin1Char('/') + relative;
    return QFileInfo(installed).isFile() ? installed : QString();
}

bool tryLoadCatalogue(const QString &language)
{
    const QString path = locateCatalogue(language);
    if (path.isEmpty())
        return false;
    QCoreApplication *app = QCoreApplication::instance();
    auto *translator = new QTranslator(app);
    if (!translator->load(path)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void loadCatalogues(bool reload)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    const QString english = QStringLiteral("en");
    tryLoadCatalogue(english);

    const QLocale locale = QLocale::system();
    const QString name = locale.name();
    if (name != english) {
        QStringList attempts = { name, locale.bcp47Name() };
        const int underscore = name.indexOf(QLatin1Char('_'));
        if (underscore > 0)
            attempts.append(name.left(underscore));
        // de_DE's BCP 47 name is the bare language already: one try is enough.
        attempts.removeDuplicates();
        bool loaded = false;
        for (const QString &language : qAsConst(attempts)) {
            // English is installed already; installing it again on top would
            // hide nothing and only add a translator.
            if (language == english)
                break;
            loaded = tryLoadCatalogue(language);
            if (loaded)
                break;
        }
        if (!loaded)
            qCDebug(VELBOOKMARKS_LOG)
                << "No catalogue for the locale" << name << "below"
                << QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation) << "or"
                << installedDataDir();
    }

    if (!reload) {
        auto *watcher = new LanguageChangeWatcher(app);
        app->installEventFilter(watcher);
    }
}

void startCatalogueLoading()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread()) {
        loadCatalogues(false);
        return;
    }
    auto *loader = new Loader;
    loader->moveToThread(app->thread());
    QCoreApplication::postEvent(loader, new QTimerEvent(0), Qt::HighEventPriority);
}

LanguageChangeWatcher::LanguageChangeWatcher(QObject *parent)
    : QObject(parent)
    , m_localeName(QLocale::system().name())
{ }

LanguageChangeWatcher::~LanguageChangeWatcher() = default;

bool LanguageChangeWatcher::eventFilter(QObject *watched, QEvent *event)
{
    // Installing a translator sends a language change too; only a new system
    // locale makes a new load.
    if (event->type() == QEvent::LanguageChange) {
        const QString name = QLocale::system().name();
        if (name != m_localeName) {
            m_localeName = name;
            loadCatalogues(true);
        }
    }
    return QObject::eventFilter(watched, event);
}

Loader::Loader() = default;

Loader::~Loader() = default;

void Loader::timerEvent(QTimerEvent *)
{
    loadCatalogues(false);
    deleteLater();
}

} // namespace VelCatalogueLoader

// Runs when the application object is constructed, or at once when the
// library is loaded into a process that has one already.
static void velStartCatalogueLoading()
{
    VelCatalogueLoader::startCatalogueLoading();
}
Q_COREAPP_STARTUP_FUNCTION(velStartCatalogueLoading)
