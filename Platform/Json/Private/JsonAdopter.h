#pragma once
// Setting a value into a parsed object must not make the document hold itself:
// a value that is, or through new arrays and objects reaches, a part of the
// same document would keep the document's own count up forever. Such a value
// is adopted: the parts of the document are linked without a count, and the
// new arrays and objects on the way to them are copied into the document.
// Values of other documents and new values that do not reach this document are
// held as they are.

#include "Json/JsonArena.h"

#include <memory>

class FJsonObject;
class FJsonValue;
class FJsonValueArray;

class FJsonAdopter
{
public:
	explicit FJsonAdopter(FJsonArena& InArena) : Arena(InArena), Document(InArena.weak_from_this()) {}

	// A node of the document standing for Value, or null when Value does not reach into it.
	FJsonValue* Adopt(const std::shared_ptr<FJsonValue>& Value);

private:
	FJsonArena& Arena;
	std::weak_ptr<FJsonArena> Document;

	template <typename T>
	bool IsOwn(const std::shared_ptr<T>& Pointer) const
	{
		return !Pointer.owner_before(Document) && !Document.owner_before(Pointer);
	}
	FJsonValue* AdoptArray(const FJsonValueArray& Array);
	FJsonValue* AdoptObject(const std::shared_ptr<FJsonObject>& Object);
};
