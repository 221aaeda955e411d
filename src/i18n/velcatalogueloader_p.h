#ifndef VELCATALOGUELOADER_P_H
#define VELCATALOGUELOADER_P_H

#include <QObject>
#include <QString>

class QEvent;
class QTimerEvent;

// Installs the library's message catalogue for the system locale as soon as
// an application object exists, and again whenever the system locale has
// changed by the time the application sees a language change. Nothing here
// is public: loading the library is all a host does for it.
namespace VelCatalogueLoader {

// The catalogue's file name below the generic data directories.
QString relativePath(const QString &language);

// The data directory the library was installed with, found from where the
// library lies now; empty when that cannot be told.
QString installedDataDir();

void startCatalogueLoading();
void loadCatalogues(bool reload);
bool tryLoadCatalogue(const QString &language);

// Reloads the catalogues when a language change comes with a new system locale.
class LanguageChangeWatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageChangeWatcher(QObject *parent);
    ~LanguageChangeWatcher() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_localeName;
};

// Carries the first load to the application object's thread.
class Loader : public QObject
{
    Q_OBJECT
public:
    Loader();
    ~Loader() override;

protected:
    void timerEvent(QTimerEvent *event) override;
};

} // namespace VelCatalogueLoader

#endif
