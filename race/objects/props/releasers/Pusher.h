#pragma once

#include "race/objects/props/releasers/Deblocker.h"

/// The same as Deblocker, under the name some levels use.
class Pusher : public Deblocker {};
