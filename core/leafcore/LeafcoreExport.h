/*
 * Exports the library's symbols when building it, imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(LEAFCORE_LIBRARY)
#define LEAFCORE_EXPORT Q_DECL_EXPORT
#else
#define LEAFCORE_EXPORT Q_DECL_IMPORT
#endif
