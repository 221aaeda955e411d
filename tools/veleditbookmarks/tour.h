#ifndef TOUR_H
#define TOUR_H

#include <QString>

// Goes through the editor offscreen on a copy of file: the tree, a search, a
// sort, the duplicates, a link check against a server of its own and an undo,
// saving a screenshot of each step in dir. The file is left as it was.
int runTour(const QString &dir, const QString &file);

#endif
