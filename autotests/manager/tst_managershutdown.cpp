// Managers die with the application object, whatever kind they are.
#include <velbookmarkmanager.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    // Test mode redirects the standard paths, so it is set before any manager could look up the
    // user's real files.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    // QPointer turns null when its object is destroyed. The list sits outside the block so it can
    // still be read once the application is gone.
    QList<QPointer<VelBookmarkManager>> managers;
    {
        QApplication app(argc, argv);
        managers << VelBookmarkManager::managerForFile(
            dir.filePath(QStringLiteral("a.xml")), QStringLiteral("a"))
                 << VelBookmarkManager::managerForExternalFile(
                        dir.filePath(QStringLiteral("b.xml")))
                 << VelBookmarkManager::createTempManager();
        // A null here would look like a deleted manager in the later loop and pass wrongly.
        for (const auto &manager : managers) {
            if (!manager) {
                std::fprintf(stderr, "FAIL: no manager\n");
                return 1;
            }
        }
    }
    for (const auto &manager : managers) {
        if (manager) {
            std::fprintf(stderr, "FAIL: a manager outlived the application object\n");
            return 1;
        }
    }
    std::printf("PASS: every manager was deleted with the application object\n");
    return 0;
}
