/*
 * Checks that VelGuiItem::assign() carries text, icon, tooltip and What's This text over to a
 * button, and that a null button is met with a warning. Qt Test runs initTestCase() before the
 * other tests, and it installs an icon theme in a temporary directory that lasts as long as the
 * test object, so both icon names can be looked up.
 */
#include "veltest.h"

#include <velguiitem.h>

#include <QPushButton>
#include <QTemporaryDir>

class TestGuiItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void assign();
    void assignToNoButton();

private:
    QTemporaryDir m_dir;
};

void TestGuiItem::initTestCase()
{
    QVERIFY(m_dir.isValid());
    VelTest::installIconTheme(
        m_dir.path(), { QStringLiteral("edit-delete"), QStringLiteral("go-next") });
}

void TestGuiItem::assign()
{
    QPushButton button;
    // Starting with a different icon and tooltip shows that assign() replaces values already set.
    button.setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    button.setToolTip(QStringLiteral("old tip"));
    VelGuiItem::assign(&button,
        VelGuiItem(QStringLiteral("&Go"), QStringLiteral("go-next"), QStringLiteral("Goes"),
            QStringLiteral("Goes on")));
    QCOMPARE(button.text(), QStringLiteral("&Go"));
    QCOMPARE(button.icon().name(), QStringLiteral("go-next"));
    QCOMPARE(button.toolTip(), QStringLiteral("Goes"));
    QCOMPARE(button.whatsThis(), QStringLiteral("Goes on"));

    // Empty fields clear what the button showed before.
    VelGuiItem::assign(&button, VelGuiItem(QStringLiteral("Plain")));
    QCOMPARE(button.text(), QStringLiteral("Plain"));
    QVERIFY(button.icon().isNull());
    QVERIFY(button.toolTip().isEmpty());
    QVERIFY(button.whatsThis().isEmpty());
}

void TestGuiItem::assignToNoButton()
{
    // The expected message has to be registered before the call; the test fails if no matching
    // warning arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^VelGuiItem::assign")));
    VelGuiItem::assign(nullptr, VelGuiItem(QStringLiteral("Lost")));
}

VELTEST_MAIN(TestGuiItem)

#include "tst_guiitem.moc"
