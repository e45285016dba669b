#pragma once
// The instances' end: every instance still registered by id deleted at shutdown or before a
// saved game replaces them.

// Deletes every instance still registered by id (shutdown).
void InstanceIdMap_DeleteAll();
