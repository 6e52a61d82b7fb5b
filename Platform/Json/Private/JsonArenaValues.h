#pragma once
// The nodes of a parsed document. They live in the document's arena, are never
// destroyed one by one, and hand themselves out through the document's control
// block, so whatever is handed out keeps the whole document alive.

#include "Json/JsonObject.h"
#include "Json/JsonValue.h"
#include "Json/JsonArena.h"

class FJsonArenaString final : public FJsonValue
{
public:
	// Room for Capacity units right behind the node; Finish gives back what was not used.
	static FJsonArenaString* Start(FJsonArena& Arena, size_t Capacity)
	{
		void* Memory = Arena.Allocate(sizeof(FJsonArenaString) + Capacity * sizeof(TCHAR), alignof(FJsonArenaString));
		return new (Memory) FJsonArenaString();
	}
	void Finish(FJsonArena& Arena, int32 InLength)
	{
		Length = InLength;
		Arena.ShrinkLast(this, sizeof(FJsonArenaString) + size_t(InLength) * sizeof(TCHAR));
	}
	TCHAR* Data() { return reinterpret_cast<TCHAR*>(this + 1); }

private:
	int32 Length = 0;

	FJsonArenaString() : FJsonValue(EJson::String) {}
	const TCHAR* Data() const { return reinterpret_cast<const TCHAR*>(this + 1); }
	std::u16string_view StringView() const override { return std::u16string_view(Data(), size_t(Length)); }
};

class FJsonArenaArray final : public FJsonValue
{
public:
	static FJsonArenaArray* Make(FJsonArena& Arena, FJsonValue* const* Elements, int32 Count);

private:
	FJsonArena* Arena;
	int32 Count;

	FJsonArenaArray(FJsonArena& InArena, int32 InCount) : FJsonValue(EJson::Array), Arena(&InArena), Count(InCount) {}
	FJsonValue* const* Items() const { return reinterpret_cast<FJsonValue* const*>(this + 1); }
	int32 ElementCount() const override { return Count; }
	const FJsonValue* ElementAt(int32 Index) const override { return Items()[Index]; }
	TArray<TSharedPtr<FJsonValue>> ShareElements() const override;
};

class FJsonArenaObject final : public FJsonValue
{
public:
	explicit FJsonArenaObject(FJsonArena& Arena) : FJsonValue(EJson::Object), Object(&Arena) {}

	FJsonObject Object;

private:
	const FJsonObject* ObjectPointer() const override { return &Object; }
	TSharedPtr<FJsonObject> ShareObject() const override
	{
		// The object stays changeable: only the value wrapping it is immutable.
		return TSharedPtr<FJsonObject>(Object.Values.Arena()->Share(const_cast<FJsonObject*>(&Object)));
	}
};

// An array of the document that also holds values from outside it (made by FJsonAdopter).
class FJsonArenaEdgeArray final : public FJsonValue
{
public:
	static FJsonArenaEdgeArray* Make(FJsonArena& Arena, int32 Count);
	~FJsonArenaEdgeArray() override;

	std::shared_ptr<FJsonValue>* Edges() { return reinterpret_cast<std::shared_ptr<FJsonValue>*>(this + 1); }

private:
	FJsonArena* Arena;
	int32 Count;

	FJsonArenaEdgeArray(FJsonArena& InArena, int32 InCount) : FJsonValue(EJson::Array), Arena(&InArena), Count(InCount) {}
	const std::shared_ptr<FJsonValue>* Edges() const { return reinterpret_cast<const std::shared_ptr<FJsonValue>*>(this + 1); }
	int32 ElementCount() const override { return Count; }
	const FJsonValue* ElementAt(int32 Index) const override { return Edges()[Index].get(); }
	TArray<TSharedPtr<FJsonValue>> ShareElements() const override;
};

// An object of the document set into another field of the same document.
class FJsonArenaObjectLink final : public FJsonValue
{
public:
	explicit FJsonArenaObjectLink(FJsonObject& InTarget) : FJsonValue(EJson::Object), Target(&InTarget) {}

private:
	FJsonObject* Target;

	const FJsonObject* ObjectPointer() const override { return Target; }
	TSharedPtr<FJsonObject> ShareObject() const override
	{
		return TSharedPtr<FJsonObject>(Target->Values.Arena()->Share(Target));
	}
};
