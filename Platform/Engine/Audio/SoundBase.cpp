/*
 * Holds only the class implementation of the sound base, with an empty body.
 */
#include "Engine/Audio/SoundBase.h"

IMPLEMENT_VELMORA_CLASS(USoundBase, "/Script/Engine") {}
