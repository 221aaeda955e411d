#ifndef VELIMPORTDIALOGS_P_H
#define VELIMPORTDIALOGS_P_H

#include <QString>

// The file dialogs through which importers propose a location. Each is
// modal, parented to the application's active window, with an empty caption,
// and returns an empty string when the user cancels or no dialog can be shown
// (a program without a QApplication).
namespace VelImportDialogs {

// A filter written either in Qt's form ("HTML Files (*.html)") or in the
// "patterns|description" form, several of them one per line, as Qt's file
// dialog expects it.
QString qtFilter(const QString &filter);

// A file to write (forSaving) or to read, in a dialog opened on startDir.
QString fileName(bool forSaving, const QString &startDir, const QString &filter);
QString existingDirectory();

} // namespace VelImportDialogs

#endif
