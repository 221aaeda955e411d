/*
 * Turns importer filters into Qt's syntax and opens the file and directory dialogs. Both dialog
 * functions first ask for a parent window together with a flag, and give up with a null string
 * when the flag says that no dialog can be shown. A file dialog also has its filter converted on
 * the way.
 */
#include "velimportdialogs_p.h"

#include "velbookmarkslog_p.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

// A null parent alone is no failure: activeWindow() is also null while no window is active, so
// callers test canShow.
QWidget *dialogParent(bool *canShow)
{
    *canShow = qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
    if (!*canShow)
        qCWarning(VELBOOKMARKS_LOG) << "No file dialog without a QApplication";
    return *canShow ? QApplication::activeWindow() : nullptr;
}

} // namespace

QString VelImportDialogs::qtFilter(const QString &filter)
{
    QStringList filters;
    const QStringList lines = filter.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        const int bar = line.indexOf(QLatin1Char('|'));
        if (bar < 0) {
            filters << line;
            continue;
        }
        const QString patterns = line.left(bar);
        // "*.html|HTML Files" becomes "HTML Files (*.html)"; a description that already ends in
        // parentheses drops the patterns before the bar.
        const QString description = line.mid(bar + 1);
        // Qt takes the patterns from the parentheses at the end.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            filters << description;
        else
            filters << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QLatin1String(";;"));
}

QString VelImportDialogs::fileName(bool forSaving, const QString &startDir, const QString &filter)
{
    bool canShow;
    QWidget *parent = dialogParent(&canShow);
    if (!canShow)
        return QString();
    return forSaving ? QFileDialog::getSaveFileName(parent, QString(), startDir, qtFilter(filter))
                     : QFileDialog::getOpenFileName(parent, QString(), startDir, qtFilter(filter));
}

QString VelImportDialogs::existingDirectory()
{
    bool canShow;
    QWidget *parent = dialogParent(&canShow);
    if (!canShow)
        return QString();
    return QFileDialog::getExistingDirectory(
        parent, QString(), QString(), QFileDialog::ShowDirsOnly);
}
