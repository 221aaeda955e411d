#ifndef VELBOOKMARKDOMBUILDER_P_H
#define VELBOOKMARKDOMBUILDER_P_H

#include <velbookmarksglobal_p.h>

// A large import hands its events to the library's threads in batches once
// the first ones are done on the plain path.
namespace VelDomBuilderBatches {

// How many events of an import take the plain path, and how many go in a
// batch after them; zero or less for the library's own sizes. Sizes set so
// make batches on one CPU as well, so that tests see them everywhere.
VELBOOKMARKS_AUTOTEST_EXPORT void setSizes(int plainEvents, int batchEvents);

} // namespace VelDomBuilderBatches

#endif
