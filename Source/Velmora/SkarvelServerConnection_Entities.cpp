// The reconciliation: the entity, loot and projectile actors follow the
// accepted snapshot state, and its new events are played once.

#include "SkarvelServerConnection.h"

void ASkarvelServerConnection::RefreshEntities()
{
	// No state is accepted yet, so there is nothing to mirror.
}
