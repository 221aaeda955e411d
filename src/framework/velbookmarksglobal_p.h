#ifndef VELBOOKMARKSGLOBAL_P_H
#define VELBOOKMARKSGLOBAL_P_H

#include <velbookmarks_export.h>

// Marks internals that the tests and fuzzers call: exported from a test build
// of the library, hidden in the library users install.
#if defined(VELBOOKMARKS_AUTOTESTS)
#define VELBOOKMARKS_AUTOTEST_EXPORT VELBOOKMARKS_EXPORT
#else
#define VELBOOKMARKS_AUTOTEST_EXPORT
#endif

#endif
