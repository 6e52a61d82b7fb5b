#include "Engine/Canvas.h"

IMPLEMENT_VELMORA_CLASS(UCanvas, "/Script/Engine")
{
}
