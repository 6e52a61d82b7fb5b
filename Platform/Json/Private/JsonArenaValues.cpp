/*
 * Builds the two array nodes of a document, each with its elements in the same block right behind
 * it, and hands the elements out as shared pointers that keep the document alive. FJsonArenaArray
 * holds plain pointers and needs no cleanup, while FJsonArenaEdgeArray holds shared pointers that
 * must be released.
 */
#include "Json/Private/JsonArenaValues.h"

#include <cstring>

FJsonArenaArray* FJsonArenaArray::Make(FJsonArena& Arena, FJsonValue* const* Elements, int32 Count)
{
	void* Memory = Arena.Allocate(sizeof(FJsonArenaArray) + size_t(Count) * sizeof(FJsonValue*), alignof(FJsonArenaArray));
	FJsonArenaArray* Node = new (Memory) FJsonArenaArray(Arena, Count);
	if (Count > 0)
	{
		std::memcpy(static_cast<void*>(Node + 1), Elements, size_t(Count) * sizeof(FJsonValue*));
	}
	return Node;
}

TArray<TSharedPtr<FJsonValue>> FJsonArenaArray::ShareElements() const
{
	TArray<TSharedPtr<FJsonValue>> Out;
	if (Count == 0)
	{
		return Out;
	}
	const std::shared_ptr<FJsonArena> Document = Arena->shared_from_this();
	Out.Reserve(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Out.Add(TSharedPtr<FJsonValue>(std::shared_ptr<FJsonValue>(Document, Items()[Index])));
	}
	return Out;
}

FJsonArenaEdgeArray* FJsonArenaEdgeArray::Make(FJsonArena& Arena, int32 Count)
{
	void* Memory = Arena.Allocate(
		sizeof(FJsonArenaEdgeArray) + size_t(Count) * sizeof(std::shared_ptr<FJsonValue>), alignof(FJsonArenaEdgeArray));
	FJsonArenaEdgeArray* Node = new (Memory) FJsonArenaEdgeArray(Arena, Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		new (static_cast<void*>(Node->Edges() + Index)) std::shared_ptr<FJsonValue>();
	}
	// Without this the destructor would not run, and the outside values would keep their counts
	// after the document is gone.
	Arena.DestroyWithArena(Node);
	return Node;
}

FJsonArenaEdgeArray::~FJsonArenaEdgeArray()
{
	for (int32 Index = 0; Index < Count; ++Index)
	{
		Edges()[Index].~shared_ptr();
	}
}

TArray<TSharedPtr<FJsonValue>> FJsonArenaEdgeArray::ShareElements() const
{
	TArray<TSharedPtr<FJsonValue>> Out;
	Out.Reserve(Count);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		const std::shared_ptr<FJsonValue>& Edge = Edges()[Index];
		// A count of 0 marks an edge to a part of this document, so the handle must count the
		// document instead. Other edges bring their own count.
		Out.Add(TSharedPtr<FJsonValue>(Edge.use_count() == 0 ? Arena->Share(Edge.get()) : Edge));
	}
	return Out;
}
