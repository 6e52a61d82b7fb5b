/*
 * Creates, names, tracks and frees objects. StaticConstructObject picks an outer and a name,
 * pushes an initializer and runs the class's factory; the UObject constructor then takes a handle
 * from the slot table and joins its outer's Inners. MarkAsGarbage only queues a handle, and
 * FreeGarbageObjects later frees what the queue still resolves. FreeObject frees the inners first
 * and retires the object's handle before its destructor runs.
 */
#include "CoreUObject/Object.h"

#include "Core/Log.h"
#include "CoreUObject/Package.h"

#include <unordered_map>
#include <vector>

namespace
{
struct FObjectSlot
{
	UObject* Object = nullptr;
	// Goes up each time the slot is freed. The first object in slot 3 gets {3, 1}; its removal
	// raises the serial to 2, so {3, 1} resolves to null even after a new object moves in as {3,
	// 2}.
	uint32 Serial = 1;
};

// Handles stay resolvable after a slot is reused: the serial tells them apart.
class FObjectTable
{
public:
	FObjectHandle Add(UObject* Object)
	{
		int32 Index;
		if (!FreeSlots.empty())
		{
			Index = FreeSlots.back();
			FreeSlots.pop_back();
		}
		else
		{
			Index = int32(Slots.size());
			Slots.emplace_back();
		}
		Slots[size_t(Index)].Object = Object;
		return FObjectHandle{Index, Slots[size_t(Index)].Serial};
	}

	void Remove(FObjectHandle Handle)
	{
		// FreeObject and then the destructor both remove the same handle. The second call must
		// stop here, or the slot would be listed as free twice and handed to two objects.
		if (Resolve(Handle) == nullptr) return;
		FObjectSlot& Slot = Slots[size_t(Handle.Index)];
		Slot.Object = nullptr;
		++Slot.Serial;
		++GObjectFreeCount;
		FreeSlots.push_back(Handle.Index);
	}

	UObject* Resolve(FObjectHandle Handle) const
	{
		if (Handle.Index < 0 || size_t(Handle.Index) >= Slots.size()) return nullptr;
		const FObjectSlot& Slot = Slots[size_t(Handle.Index)];
		return Slot.Serial == Handle.Serial ? Slot.Object : nullptr;
	}

private:
	std::vector<FObjectSlot> Slots;
	std::vector<int32> FreeSlots;
};

// Deliberately never destroyed: objects of the transient package outlive
// the static destruction order.
FObjectTable& Table()
{
	static FObjectTable* const Instance = new FObjectTable;
	return *Instance;
}

TArray<FObjectHandle>& GarbageList()
{
	static TArray<FObjectHandle>* const Instance = new TArray<FObjectHandle>;
	return *Instance;
}

// A stack, as a constructor may create subobjects: the innermost object under construction is at
// the back, and the default UObject constructor reads its name and outer there.
thread_local std::vector<const FObjectInitializer*> GConstructing;

class FConstructionScope
{
public:
	explicit FConstructionScope(const FObjectInitializer& Initializer) { GConstructing.push_back(&Initializer); }
	~FConstructionScope() { GConstructing.pop_back(); }
	FConstructionScope(const FConstructionScope&) = delete;
	FConstructionScope& operator=(const FConstructionScope&) = delete;
};

FName MakeUniqueObjectName(const UClass& Class)
{
	static std::unordered_map<const UClass*, int32> Counters;
	const int32 Number = Counters[&Class]++;
	return FName(FString::Printf(TEXT("%s_%d"), Class.GetName(), Number));
}

bool IsWithin(const UObject* Object, const UObject* Within)
{
	for (const UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == Within) return true;
	}
	return false;
}
} // namespace

uint64 GObjectFreeCount = 1;

UObject* ResolveObjectHandle(FObjectHandle Handle)
{
	return Table().Resolve(Handle);
}

const FObjectInitializer& FObjectInitializer::Get()
{
	static const FObjectInitializer Empty;
	return GConstructing.empty() ? Empty : *GConstructing.back();
}

UClass* UObject::StaticClass()
{
	static UClass* const Registered = UClass::Register<UObject>(TEXT("UObject"), TEXT("/Script/CoreUObject"), nullptr);
	return Registered;
}

[[maybe_unused]] static UClass* const GVelmoraClassAtStart_UObject = UObject::StaticClass();

UObject::UObject() : UObject(FObjectInitializer::Get()) {}

UObject::UObject(const FObjectInitializer& Initializer) : Name(Initializer.GetName()), Outer(Initializer.GetOuter())
{
	Handle = Table().Add(this);
	// The stored index lets Unlink clear this entry without a search.
	if (Outer) InnerIndex = Outer->Inners.Add(this);
}

UObject::~UObject()
{
	// FreeObject has freed the inners already; this covers objects made without NewObject.
	while (UObject* Inner = LastInner()) FreeObject(Inner);
	Unlink();
	Table().Remove(Handle);
}

UClass* UObject::GetClass() const
{
	return StaticClass();
}

bool UObject::IsA(const UClass* Class) const
{
	return GetClass()->IsChildOf(Class);
}

UWorld* UObject::GetWorld() const
{
	return Outer ? Outer->GetWorld() : nullptr;
}

void UObject::MarkAsGarbage()
{
	if (bGarbage) return;
	bGarbage = true;
	// Queued by handle, so an object freed before the next collection is simply skipped there.
	GarbageList().Add(Handle);
}

UObject* UObject::FindOuter(const UClass* Class) const
{
	for (UObject* Candidate = Outer; Candidate; Candidate = Candidate->Outer)
	{
		if (Candidate->IsA(Class)) return Candidate;
	}
	return nullptr;
}

UObject* UObject::CreateSubobject(UClass* Class, const FName& SubobjectName)
{
	return StaticConstructObject(Class, Class, this, SubobjectName);
}

TArray<UObject*> UObject::GetInnerObjects() const
{
	return Inners.FilterByPredicate([](const UObject* Inner) { return Inner != nullptr; });
}

// Passes over garbage objects, so their names can be taken again before they are freed.
UObject* UObject::FindInnerObject(const FName& InnerName) const
{
	UObject* const* Found = Inners.FindByPredicate(
		[&InnerName](const UObject* Inner) { return Inner && !Inner->bGarbage && Inner->Name == InnerName; });
	return Found ? *Found : nullptr;
}

UObject* UObject::LastInner()
{
	while (!Inners.IsEmpty() && !Inners.Last())
	{
		Inners.Pop();
		// FreedInners counts the null entries still in the array, so a popped one must come off
		// it.
		--FreedInners;
	}
	return Inners.IsEmpty() ? nullptr : Inners.Last();
}

// Leaves Outer set: destructors still reach their outers, which are freed after them.
void UObject::Unlink()
{
	if (!Outer || InnerIndex == INDEX_NONE) return;
	TArray<UObject*>& Siblings = Outer->Inners;
	Siblings[InnerIndex] = nullptr;
	InnerIndex = INDEX_NONE;
	// Compacts only when more than half the entries are null. With 4 siblings and no gap popped
	// meanwhile, the first two frees leave gaps (2 * 2 is not above 4) and the third compacts; the
	// one left then needs its new index.
	if (++Outer->FreedInners * 2 <= Siblings.Num()) return;
	Siblings.RemoveAll([](const UObject* Inner) { return Inner == nullptr; });
	Outer->FreedInners = 0;
	for (int32 Index = 0; Index < Siblings.Num(); ++Index) Siblings[Index]->InnerIndex = Index;
}

TFunction<bool()> DelegateOwnerAlive(const UObject* Object)
{
	TWeakObjectPtr<const UObject> Weak(Object);
	return [Weak]() { return Weak.IsValid(); };
}

UPackage* GetTransientPackage()
{
	static UPackage* const Package = [] {
		// Built by hand: StaticConstructObject would ask for this very package as the default
		// outer while it is still being made.
		const FObjectInitializer Initializer(nullptr, FName(TEXT("/Engine/Transient")));
		FConstructionScope Scope(Initializer);
		return new UPackage();
	}();
	return Package;
}

UObject* StaticConstructObject(UClass* Class, const UClass* RequiredBase, UObject* Outer, const FName& Name)
{
	// Null for a missing or abstract class, or one outside RequiredBase; a taken name is logged
	// and replaced, not refused.
	if (!Class || !Class->CanConstruct() || (RequiredBase && !Class->IsChildOf(RequiredBase))) return nullptr;
	UObject* ActualOuter = Outer ? Outer : GetTransientPackage();
	const bool bNameTaken = !Name.IsNone() && ActualOuter->FindInnerObject(Name);
	if (bNameTaken)
	{
		UE_LOG(LogTemp, Warning, TEXT("VELMORA_OBJECT_NAME_TAKEN name=%s outer=%s"), SafeLogText(Name.ToString()),
			SafeLogText(ActualOuter->GetName()));
	}
	const FObjectInitializer Initializer(ActualOuter, Name.IsNone() || bNameTaken ? MakeUniqueObjectName(*Class) : Name);
	FConstructionScope Scope(Initializer);
	return Class->Construct(Initializer);
}

void FreeObject(UObject* Object)
{
	if (!Object) return;
	while (UObject* Inner = Object->LastInner()) FreeObject(Inner);
	Object->Unlink();
	Table().Remove(Object->Handle);
	delete Object;
}

int32 FreeGarbageObjects(const UObject* Within)
{
	TArray<FObjectHandle> Pending;
	// Taking the whole queue first means objects marked while others are being freed go to a fresh
	// list and wait for the next call.
	std::swap(Pending.Native(), GarbageList().Native());
	int32 Freed = 0;
	for (const FObjectHandle Handle : Pending)
	{
		UObject* Object = ResolveObjectHandle(Handle);
		// Already freed, perhaps as an inner of an object earlier in the queue. Such inners are
		// not counted, so more objects may go than the result says.
		if (!Object) continue;
		if (Within && !IsWithin(Object, Within))
		{
			GarbageList().Add(Handle);
			continue;
		}
		FreeObject(Object);
		++Freed;
	}
	return Freed;
}
