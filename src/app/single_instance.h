#pragma once

#include <QString>

// True when no other copy of the program runs under this user. The first copy holds a lock on a
// per-user file for as long as it runs; the system drops the lock when the copy ends, also when it
// is killed. A lock that cannot be made at all lets the program run.
bool IsOneInstance(const QString& name = QStringLiteral("KV_MUTEX"));

// The per-user lock file behind a name.
QString InstanceLockPath(const QString& name);
