#ifndef VELTEST_H
#define VELTEST_H

#include <QApplication>
#include <QDomDocument>
#include <QStandardPaths>
#include <QtTest>

namespace VelTest {

// Runs the test object like QTest::qExec, with two additions: HOME and the XDG
// directories point into a temporary directory for the whole run, and every
// warning or critical message that no QTest::ignoreMessage declared fails the
// test function that caused it.
int exec(QObject *testObject, int argc, char **argv);

// Points HOME and the XDG directories into a fresh temporary directory. Called
// by VELTEST_MAIN before the application object exists.
void isolateHome();

// The document of an XML snippet of the test's own; a snippet that does not
// parse is a fault of the test and stops it.
QDomDocument parseXml(const QString &xml);

// The absolute path of a file in the real-world samples (autotests/samples), or an empty
// string when the samples are not present.
QString samplePath(const QString &relativePath);

// The whole content of the file at path, or an empty array when it cannot be
// read; ok, when given, tells the two apart.
QByteArray readFile(const QString &path, bool *ok = nullptr);

// Makes the file at path hold exactly bytes. On failure it warns, which fails
// the running test even where the result goes unchecked, and returns false.
bool writeFile(const QString &path, const QByteArray &bytes);

// Makes a small icon theme in directory, with an icon for each of names, and
// selects it, so that theme icons keep their names (QIcon::name()) in tests.
void installIconTheme(const QString &directory, const QStringList &names);

} // namespace VelTest

#define VELTEST_MAIN(TestObject)                                                                   \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        VelTest::isolateHome();                                                                    \
        QStandardPaths::setTestModeEnabled(true);                                                  \
        QApplication app(argc, argv);                                                              \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return VelTest::exec(&tc, argc, argv);                                                     \
    }

#endif
