// Reports what the catalogue loader installed: the number of translators and
// the answer to one marker text. "change LANGUAGE_COUNTRY" switches the system
// locale after start-up and sends the application a language change.
#include <velbookmarks.h>

#include <QCoreApplication>
#include <QTranslator>
#include <private/qlocale_p.h>

#include <cstdio>

namespace {

class ChangedLocale : public QSystemLocale
{
public:
    explicit ChangedLocale(const QString &name)
        : m_locale(name)
    { }
    QLocale fallbackUiLocale() const override { return m_locale; }
    QVariant query(QueryType type, QVariant) const override
    {
        if (type == LanguageId)
            return m_locale.language();
        if (type == CountryId)
            return m_locale.country();
        return QVariant();
    }

private:
    QLocale m_locale;
};

void report(const char *when)
{
    const auto translators = QCoreApplication::instance()->findChildren<QTranslator *>();
    std::printf("%s: locale=%s translators=%d separator=%s\n", when,
        qPrintable(QLocale::system().name()), int(translators.size()),
        qPrintable(
            QCoreApplication::translate("VelBookmark", "--- separator ---", "Bookmark separator")));
}

} // namespace

int main(int argc, char **argv)
{
    // A host always uses the library; so does the probe, or the linker would
    // drop it and nothing would be loaded.
    if (!VelBookmark().isNull())
        return 1;
    QCoreApplication app(argc, argv);
    report("start");
    // Language changes with the same locale load nothing.
    QEvent same(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&app, &same);
    report("same");
    if (argc == 3 && qstrcmp(argv[1], "change") == 0) {
        ChangedLocale changed(QString::fromLatin1(argv[2]));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&app, &change);
        report("changed");
    }
    return 0;
}
