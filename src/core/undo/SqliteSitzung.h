#pragma once

// <sqlite3.h> with the session extension declared: the system's library
// carries it, but the header declares it only when asked. Include this before
// anything else that includes <sqlite3.h>.
#ifndef SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_SESSION
#endif
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK
#endif
#include <sqlite3.h>

#ifndef __SQLITESESSION_H_
#error "<sqlite3.h> was included before undo/SqliteSitzung.h"
#endif
