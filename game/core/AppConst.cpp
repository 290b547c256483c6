#include "game/core/AppConst.h"
