#pragma once
// What the connection's source files share and nobody else needs.

#include "Core/Math/Vector.h"
#include "Core/SharedPointer.h"
#include "Json/JsonObject.h"

namespace SkarvelServerConnectionLocal
{
// The entry's "pos" [a, b] in metres as a world position in centimetres,
// (-100·b, 100·a, 0). Only two finite numbers within 256 m of the origin
// count; otherwise false, and the vector stays as it was.
bool Position(const TSharedPtr<FJsonObject>& Entry, FVector& OutWorld);

// Whether an address from outside names the local test server: the scheme
// (letter case ignored), then an authority, taken up to the first "/", "?"
// or "#", that is exactly 127.0.0.1 with a port from 1 to 65535 and no user
// part. Every unencrypted or test-only address goes through this one test.
bool IsLocalTestServer(const FString& Address, const TCHAR* Scheme);
}
