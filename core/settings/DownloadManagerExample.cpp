/*
 * Registers the sample component with the engine; its empty OnGui leaves nothing else to define.
 */
#include "core/settings/DownloadManagerExample.h"

#include "core/settings/DownloadManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(DownloadManagerExample);
