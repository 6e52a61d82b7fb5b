/*
 * Finds out whether a value about to be set into a parsed object reaches into that same document,
 * and gives back a node of the document for it if so, or null if not. Adopt sends new arrays and
 * objects to AdoptArray and AdoptObject, which call Adopt again for each child. Both gather the
 * children's results before they create a node, so a container that does not reach the document is
 * not copied into the arena.
 */
#include "Json/Private/JsonAdopter.h"

#include "Json/JsonObject.h"
#include "Json/Private/JsonArenaValues.h"

#include <vector>

FJsonValue* FJsonAdopter::Adopt(const std::shared_ptr<FJsonValue>& Value)
{
	if (!Value)
	{
		return nullptr;
	}
	if (IsOwn(Value))
	{
		return Value.get();
	}
	if (const FJsonValueArray* Array = dynamic_cast<const FJsonValueArray*>(Value.get()))
	{
		return AdoptArray(*Array);
	}
	if (const FJsonValueObject* Object = dynamic_cast<const FJsonValueObject*>(Value.get()))
	{
		return AdoptObject(Object->Value.Native());
	}
	return nullptr;
}

FJsonValue* FJsonAdopter::AdoptArray(const FJsonValueArray& Array)
{
	const int32 Count = Array.Value.Num();
	std::vector<FJsonValue*> Adopted(size_t(Count), nullptr);
	bool bReaches = false;
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Adopted[size_t(Index)] = Adopt(Array.Value[Index].Native());
		bReaches = bReaches || Adopted[size_t(Index)];
	}
	if (!bReaches)
	{
		return nullptr;
	}
	FJsonArenaEdgeArray* Node = FJsonArenaEdgeArray::Make(Arena, Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		FJsonValue* Own = Adopted[size_t(Index)];
		// A child inside the document is linked without a count; the others keep their counted
		// pointer and so live as long as this node.
		Node->Edges()[Index] = Own ? JsonUnowned(Own) : Array.Value[Index].Native();
	}
	return Node;
}

FJsonValue* FJsonAdopter::AdoptObject(const std::shared_ptr<FJsonObject>& Object)
{
	if (!Object)
	{
		return nullptr;
	}
	if (IsOwn(Object))
	{
		// The object is not itself a value, so a link node points at it.
		return Arena.New<FJsonArenaObjectLink>(*Object);
	}
	const FJsonFieldList& Fields = Object->Values;
	if (Fields.Arena())
	{
		// A part of another document never reaches into this one by itself.
		return nullptr;
	}
	std::vector<FJsonValue*> Adopted(Fields.Fields.size(), nullptr);
	bool bReaches = false;
	for (size_t Index = 0; Index < Fields.Fields.size(); ++Index)
	{
		Adopted[Index] = Adopt(Fields.Fields[Index].Value);
		bReaches = bReaches || Adopted[Index];
	}
	if (!bReaches)
	{
		return nullptr;
	}
	FJsonArenaObject* Node = Arena.New<FJsonArenaObject>(Arena);
	for (size_t Index = 0; Index < Fields.Fields.size(); ++Index)
	{
		const FJsonField& Field = Fields.Fields[Index];
		Node->Object.Values.Put(Field.Key(), Adopted[Index] ? JsonUnowned(Adopted[Index]) : Field.Value);
	}
	return Node;
}
