#pragma once
// Stand-in until runner/instance builds instance destruction: the destroy and clean-up events of
// an instance, run once, then it is flagged destroyed and counted for the next purge.

class CInstance;

void Instance_RunDestroyEvents(CInstance* inst);
