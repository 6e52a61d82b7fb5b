#pragma once
// Stand-in for the engine's object base. There is no garbage collector: an
// object is owned by its outer and freed with it (a world frees its actors,
// an actor its components). Objects made without an outer belong to the
// transient package and live until the program ends, unless their keeper
// frees them. An object marked as garbage (a destroyed actor or component)
// reads as invalid at once and is freed at the next safe point of its world.
// Only the game thread touches objects.

#include "Core/CoreTypes.h"
#include "Core/Array.h"
#include "Core/Function.h"
#include "Core/Name.h"
#include "Core/String.h"
#include "CoreUObject/ObjectAllocator.h"
#include "CoreUObject/ObjectMacros.h"

class UClass;
class UObject;
class UWorld;
class FObjectInitializer;

// Names one object for as long as it lives; weak and object pointers hold it.
struct FObjectHandle
{
	int32 Index = INDEX_NONE;
	uint32 Serial = 0;

	friend bool operator==(FObjectHandle A, FObjectHandle B) { return A.Index == B.Index && A.Serial == B.Serial; }
};

// The object behind the handle, or null once it has been freed.
UObject* ResolveObjectHandle(FObjectHandle Handle);

// Rises with every object freed, never 0: a pointer that found its object
// alive while the count stood where it stands now still points at it, with
// no look-up in the handle table.
extern uint64 GObjectFreeCount;

class UObject
{
public:
	// The outer and name come from NewObject (see FObjectInitializer).
	UObject();
	explicit UObject(const FObjectInitializer& Initializer);
	virtual ~UObject();
	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	static void* operator new(std::size_t Bytes) { return FObjectAllocator::NewObjectMemory(Bytes); }
	static void operator delete(void* Memory, std::size_t Bytes) { FObjectAllocator::DeleteObjectMemory(Memory, Bytes); }

	static UClass* StaticClass();
	virtual UClass* GetClass() const;
	bool IsA(const UClass* Class) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	const FName& GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	UObject* GetOuter() const { return Outer; }
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(FindOuter(T::StaticClass()));
	}
	// The world this object lives in, found through its outers.
	virtual UWorld* GetWorld() const;

	// In a constructor: a part of this object, owned by it, with a fixed name.
	template <typename T>
	T* CreateDefaultSubobject(const FName& SubobjectName)
	{
		return static_cast<T*>(CreateSubobject(T::StaticClass(), SubobjectName));
	}

	// Kept from collection: documents that a keeper holds the object; with no
	// collector it changes nothing else.
	void AddToRoot() { bRooted = true; }
	void RemoveFromRoot() { bRooted = false; }
	bool IsRooted() const { return bRooted; }

	// Destroyed objects are garbage: weak pointers and IsValid refuse them at
	// once, and their memory goes at the next safe point of their world.
	void MarkAsGarbage();
	bool IsGarbage() const { return bGarbage; }

	FObjectHandle GetHandle() const { return Handle; }
	// The objects this one owns, in creation order.
	TArray<UObject*> GetInnerObjects() const;
	// The live (not garbage) inner object of that name.
	UObject* FindInnerObject(const FName& InnerName) const;

private:
	friend void FreeObject(UObject* Object);

	FName Name;
	UObject* Outer = nullptr;
	// Freed inners leave a null behind until enough have gathered to compact.
	TArray<UObject*> Inners;
	int32 FreedInners = 0;
	int32 InnerIndex = INDEX_NONE;
	FObjectHandle Handle;
	bool bRooted = false;
	bool bGarbage = false;

	UObject* FindOuter(const UClass* Class) const;
	UObject* CreateSubobject(UClass* Class, const FName& SubobjectName);
	UObject* LastInner();
	void Unlink();
};

// Lets delegates bound to an object (BindUObject, BindWeakLambda) skip the
// call once the object is destroyed.
TFunction<bool()> DelegateOwnerAlive(const UObject* Object);

#include "CoreUObject/ObjectInitializer.h"
#include "CoreUObject/ObjectPtr.h"
#include "CoreUObject/WeakObjectPtr.h"
#include "CoreUObject/UObjectGlobals.h"
#include "CoreUObject/Class.h"
