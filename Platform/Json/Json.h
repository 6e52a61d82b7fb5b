#pragma once
// Stand-in for the engine's JSON module: values, objects, readers, writers and
// the serializer in one include.

#include "Json/JsonObject.h"
#include "Json/JsonReader.h"
#include "Json/JsonSerializer.h"
#include "Json/JsonTypes.h"
#include "Json/JsonValue.h"
#include "Json/JsonWriter.h"
