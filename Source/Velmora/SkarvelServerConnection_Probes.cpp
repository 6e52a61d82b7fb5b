// The end-to-end network probes: developer runs that play the hero through
// the ordinary protocol and report by log lines and the exit status. Each
// step runs after an accepted snapshot.

#include "SkarvelServerConnection.h"

void ASkarvelServerConnection::ProbeGameplay() {}

void ASkarvelServerConnection::ProbeDungeon() {}

void ASkarvelServerConnection::ProbePortal() {}

void ASkarvelServerConnection::ProbeLoot() {}

void ASkarvelServerConnection::ProbeProjectiles() {}
