#pragma once
// What the program has asked of its database servers so far, over all
// connections: new server sessions, and round trips (each statement text
// sent, and each BEGIN, COMMIT and ROLLBACK of a transaction). Tests and
// benchmarks compare the figures before and after a piece of work.
#include <QtGlobal>

quint64 db_Sessions();
quint64 db_RoundTrips();

namespace dbtrips {
// Counted by the connection code of core only.
extern quint64 g_sessions;
extern quint64 g_roundTrips;
} // namespace dbtrips
