#pragma once
// Who the game is, for the engine: its name, first scene, data folder, window title and app id.
// The executable and the developer tools that run the game headless start it alike.
#include "engine/app/AppIdentity.h"
#include "race/RaceManager.h"

inline const engine::AppIdentity kGravelrush{
    .name = "gravelrush",
    .title = "Gravelrush",
    .firstScene = "PreSplash",
    .dataFolderName = "gravelrush",
    .appId = "com.gravelrush.game",
    .keptServices = {"Ads"},
    .firstPictures = RaceManager::FirstFramePictures,
};
