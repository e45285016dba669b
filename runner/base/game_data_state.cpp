#include "runner/base/game_data_state.h"

GameDataState g_GameData;
