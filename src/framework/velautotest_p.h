#ifndef VELAUTOTEST_P_H
#define VELAUTOTEST_P_H

#include <velbookmarks_export.h>

// Marks internal classes that the tests use directly: exported by builds that
// build the tests, hidden like every other internal class otherwise.
#ifdef VEL_AUTOTEST_EXPORTS
#define VEL_AUTOTEST_EXPORT VELBOOKMARKS_EXPORT
#else
#define VEL_AUTOTEST_EXPORT
#endif

#endif
