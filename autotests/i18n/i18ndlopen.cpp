// Loads the library from a worker thread into a process whose application
// object lives on the main thread, then reports what was installed and where.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <dlfcn.h>
#include <thread>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    void *handle = nullptr;
    std::thread worker([&handle] { handle = dlopen(VEL_LIBRARY_PATH, RTLD_NOW); });
    worker.join();
    if (!handle) {
        std::printf("dlopen failed: %s\n", dlerror());
        return 1;
    }
    // The load was posted to this thread: nothing is installed before the
    // event loop runs.
    std::printf("before: translators=%d\n", int(app.findChildren<QTranslator *>().size()));
    QTimer::singleShot(0, &app, [&app] {
        const auto translators = app.findChildren<QTranslator *>();
        bool mainThread = true;
        for (const QTranslator *translator : translators)
            mainThread = mainThread && translator->thread() == app.thread();
        std::printf("after: translators=%d mainthread=%d separator=%s\n", int(translators.size()),
            int(mainThread),
            qPrintable(QCoreApplication::translate(
                "VelBookmark", "--- separator ---", "Bookmark separator")));
        QCoreApplication::quit();
    });
    return app.exec();
}
