/*
 * Lets scene and prefab data create a ContentNote by its type name.
 */
#include "game/app/ContentNote.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/serialize/FieldIO.h"

using game::ContentNote;
// A field not listed here cannot be set from content.
ENG_REGISTER_COMPONENT(ContentNote, ENG_NO_BASE, ENG_FIELD(ContentNote, reachInside), ENG_FIELD(ContentNote, tapWhileLocked),
                       ENG_FIELD(ContentNote, coveredInSight));
