/*
 * Checks the object system from class registration to destruction. The IMPLEMENT bodies register
 * the test classes and their properties, NewObject builds instances under an outer that owns them,
 * and FreeObject takes an owner down with everything inside it. Destruction has two stages:
 * MarkAsGarbage makes an object invalid at once, and freeing it later clears the TObjectPtr and
 * TWeakObjectPtr that still refer to it. Destructors record names in GFreed, which outlives a
 * single test and has to be cleared before its order is read.
 */
#include "Core/Delegate.h"
#include "CoreUObject/Object.h"
#include "CoreUObject/Package.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> GFreed;

class UTestThing : public UObject
{
	DECLARE_VELMORA_CLASS(UTestThing, UObject)
public:
	// Reads the name during destruction, so an object's name has to outlive the start of its
	// destructor.
	~UTestThing() override { GFreed.push_back(GetName().ToUtf8()); }

	TObjectPtr<UTestThing> Partner;

private:
	// These members are registered in the IMPLEMENT body below, and the access recorded there is
	// the macro's argument, not the C++ section: Watched is private here but registered as
	// Protected.
	int32 Count = 0;
	TArray<TObjectPtr<UTestThing>> Parts;
	TMap<FString, TObjectPtr<UTestThing>> ByKey;
	TWeakObjectPtr<UTestThing> Watched;
};

class UTestDerivedThing : public UTestThing
{
	DECLARE_VELMORA_CLASS(UTestDerivedThing, UTestThing)
public:
	// The part is created with this object as its outer, so it is freed along with it. Part is not
	// registered as a property, which is why the class's own table holds bFlag alone.
	UTestDerivedThing() { Part = CreateDefaultSubobject<UTestThing>(TEXT("Part")); }

	TObjectPtr<UTestThing> Part;
	bool bFlag = false;
};

// Takes the initializer, as the engine's game mode and HUD constructors do.
class UTestInitialized : public UObject
{
	DECLARE_VELMORA_CLASS(UTestInitialized, UObject)
public:
	// Records the outer as seen during construction, which shows that the initializer already
	// knows it before the constructor body runs.
	explicit UTestInitialized(const FObjectInitializer& Initializer) : Super(Initializer)
	{
		SeenOuter = Initializer.GetOuter();
		Part = Initializer.CreateDefaultSubobject<UTestThing>(this, TEXT("Part"));
	}

	UObject* SeenOuter = nullptr;
	UTestThing* Part = nullptr;
};

class UTestAbstract : public UObject
{
	DECLARE_VELMORA_CLASS(UTestAbstract, UObject)
public:
	// The pure virtual keeps the class from being instantiated, yet it can still be registered;
	// NewObject has to answer with null.
	virtual void Required() = 0;
};
} // namespace

IMPLEMENT_VELMORA_CLASS(UTestThing, "/Script/VelmoraTests")
{
	// The order of these lines is the order of the property table, which a test below compares
	// index by index.
	VELMORA_PROPERTY(Partner, Public);
	VELMORA_PROPERTY(Count, Private);
	VELMORA_PROPERTY(Parts, Private);
	VELMORA_PROPERTY(ByKey, Private);
	VELMORA_PROPERTY(Watched, Protected);
}

IMPLEMENT_VELMORA_CLASS(UTestDerivedThing, "/Script/VelmoraTests")
{
	// Overrides the configuration name, which is "Engine" for UTestThing, where none is set.
	Class.SetConfigName(TEXT("Game"));
	VELMORA_PROPERTY(bFlag, Public);
}

IMPLEMENT_VELMORA_CLASS(UTestInitialized, "/Script/VelmoraTests") {}

IMPLEMENT_VELMORA_CLASS(UTestAbstract, "/Script/VelmoraTests") {}

TEST(ClassRegistry, FindsClassesByRegisteredNameIgnoringCase)
{
	// A registered name is the package, a dot and the class name without its U prefix. The
	// prefixed name, another package and a bare class name all find nothing.
	EXPECT_EQ(UClass::Find(TEXT("/Script/VelmoraTests.TestThing")), UTestThing::StaticClass());
	EXPECT_EQ(UClass::Find(TEXT("/script/velmoratests.testderivedthing")), UTestDerivedThing::StaticClass());
	EXPECT_EQ(UClass::Find(TEXT("/Script/VelmoraTests"), TEXT("TestInitialized")), UTestInitialized::StaticClass());
	EXPECT_EQ(UClass::Find(TEXT("/Script/CoreUObject.Object")), UObject::StaticClass());
	EXPECT_EQ(UClass::Find(TEXT("/Script/VelmoraTests.UTestThing")), nullptr);
	EXPECT_EQ(UClass::Find(TEXT("/Script/Other.TestThing")), nullptr);
	EXPECT_EQ(UClass::Find(TEXT("TestThing")), nullptr);
}

TEST(ClassRegistry, KnowsBaseConfigurationNameAndPath)
{
	const UClass* Derived = UTestDerivedThing::StaticClass();
	EXPECT_TEXT_EQ(Derived->GetName(), FString(TEXT("TestDerivedThing")));
	EXPECT_TRUE(Derived->GetPathName().Equals(TEXT("/Script/VelmoraTests.TestDerivedThing")));
	EXPECT_EQ(Derived->GetSuperClass(), UTestThing::StaticClass());
	EXPECT_TRUE(Derived->IsChildOf(UObject::StaticClass()));
	EXPECT_FALSE(UTestThing::StaticClass()->IsChildOf(Derived));
	// A null base is answered with false, so callers may pass the result of a failed lookup.
	EXPECT_FALSE(Derived->IsChildOf(nullptr));
	EXPECT_TRUE(Derived->GetConfigName().Equals(TEXT("Game")));
	EXPECT_TRUE(UTestThing::StaticClass()->GetConfigName().Equals(TEXT("Engine")));
}

TEST(ClassRegistry, PropertyTableHoldsNameKindAndAccessInDeclarationOrder)
{
	struct FExpected
	{
		const TCHAR* Name;
		EPropertyKind Kind;
		EPropertyKind ValueKind;
		EPropertyAccess Access;
	};
	// ValueKind describes what a container holds: the element of an array or the value of a map.
	// It is None for the other kinds.
	const FExpected Expected[] = {
		{TEXT("Partner"), EPropertyKind::Object, EPropertyKind::None, EPropertyAccess::Public},
		{TEXT("Count"), EPropertyKind::Int, EPropertyKind::None, EPropertyAccess::Private},
		{TEXT("Parts"), EPropertyKind::Array, EPropertyKind::Object, EPropertyAccess::Private},
		{TEXT("ByKey"), EPropertyKind::Map, EPropertyKind::Object, EPropertyAccess::Private},
		{TEXT("Watched"), EPropertyKind::WeakObject, EPropertyKind::None, EPropertyAccess::Protected},
	};
	const TArray<FPropertyInfo>& Properties = UTestThing::StaticClass()->GetProperties();
	// Stops the test on a wrong count, since the loop below uses the same index for Expected,
	// which has five rows.
	ASSERT_EQ(Properties.Num(), 5);
	for (int32 Index = 0; Index < Properties.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		EXPECT_TRUE(Properties[Index].Name.Equals(Expected[Index].Name));
		EXPECT_EQ(Properties[Index].Kind, Expected[Index].Kind);
		EXPECT_EQ(Properties[Index].ValueKind, Expected[Index].ValueKind);
		EXPECT_EQ(Properties[Index].Access, Expected[Index].Access);
	}

	const UClass* Derived = UTestDerivedThing::StaticClass();
	// GetProperties lists only what the class itself registers, while FindPropertyByName also
	// searches the base classes and ignores case: ByKey belongs to UTestThing.
	ASSERT_EQ(Derived->GetProperties().Num(), 1);
	EXPECT_EQ(Derived->GetProperties()[0].Kind, EPropertyKind::Bool);
	ASSERT_NE(Derived->FindPropertyByName(TEXT("bykey")), nullptr);
	EXPECT_EQ(Derived->FindPropertyByName(TEXT("Missing")), nullptr);
	EXPECT_TRUE(UObject::StaticClass()->GetProperties().IsEmpty());
}

TEST(Objects, NewObjectBuildsTheGivenClassWithOuterNameAndParts)
{
	UPackage* Outer = NewObject<UPackage>();
	// The class argument may be any child of the template type. The result comes back as the
	// template type, so reaching Part takes a Cast.
	UTestThing* Thing = NewObject<UTestThing>(Outer, UTestDerivedThing::StaticClass(), TEXT("Named"));
	ASSERT_NE(Thing, nullptr);
	EXPECT_EQ(Thing->GetClass(), UTestDerivedThing::StaticClass());
	EXPECT_EQ(Thing->GetOuter(), Outer);
	EXPECT_TEXT_EQ(Thing->GetName(), FString(TEXT("Named")));
	UTestDerivedThing* Derived = Cast<UTestDerivedThing>(Thing);
	ASSERT_NE(Derived, nullptr);
	ASSERT_NE(Derived->Part.Get(), nullptr);
	EXPECT_EQ(Derived->Part->GetOuter(), Thing);
	EXPECT_TEXT_EQ(Derived->Part->GetName(), FString(TEXT("Part")));
	// The search climbs the chain of outers from Part over Thing to the package, passing by outers
	// of other types.
	EXPECT_EQ(Derived->Part->GetTypedOuter<UPackage>(), Outer);

	UTestInitialized* Initialized = NewObject<UTestInitialized>(Outer);
	ASSERT_NE(Initialized, nullptr);
	EXPECT_EQ(Initialized->SeenOuter, Outer);
	EXPECT_EQ(Initialized->Part->GetOuter(), Initialized);
	// Without a name, an object gets its class name, an underscore and a suffix.
	EXPECT_TRUE(Initialized->GetName().StartsWith(TEXT("TestInitialized_"), ESearchCase::CaseSensitive));

	EXPECT_EQ(NewObject<UTestThing>()->GetOuter(), GetTransientPackage());
	// The package owns Thing and Initialized, and these own their parts, so one call frees them
	// all.
	FreeObject(Outer);
}

TEST(Objects, NamesStayUniqueAmongLiveObjectsOfAnOuter)
{
	UPackage* Outer = NewObject<UPackage>();
	UTestThing* First = NewObject<UTestThing>(Outer, TEXT("Lid"));
	// A taken name is not refused: the object is still made, but under a different name, and the
	// lookup keeps returning the first holder.
	UTestThing* Second = NewObject<UTestThing>(Outer, TEXT("Lid"));
	EXPECT_FALSE(Second->GetFName() == First->GetFName()); // names are unique ignoring case
	EXPECT_EQ(Outer->FindInnerObject(TEXT("lid")), First);

	// A destroyed object gives its name up at once, before it is freed.
	First->MarkAsGarbage();
	UTestThing* Third = NewObject<UTestThing>(Outer, TEXT("Lid"));
	EXPECT_TEXT_EQ(Third->GetFName(), FName(TEXT("Lid")));
	// The garbage object is still an inner object of the package at this point, so the lookup has
	// to pass over it to reach Third.
	EXPECT_EQ(Outer->FindInnerObject(TEXT("Lid")), Third);
	FreeObject(Outer);
}

TEST(Objects, RefusesClassesItCannotMake)
{
	EXPECT_EQ(NewObject<UTestAbstract>(), nullptr);
	// UTestThing is not a child of UTestDerivedThing, so the returned pointer would claim members
	// that the object lacks.
	EXPECT_EQ(NewObject<UTestDerivedThing>(nullptr, UTestThing::StaticClass()), nullptr);
	EXPECT_EQ(NewObject<UTestThing>(nullptr, nullptr), nullptr);
	EXPECT_EQ(GetDefault<UTestAbstract>(), nullptr);
}

TEST(Objects, CastAndIsAFollowTheClassTree)
{
	UTestThing* Thing = NewObject<UTestThing>();
	UObject* AsObject = Thing;
	const UObject* AsConst = Thing;
	EXPECT_EQ(Cast<UTestThing>(AsObject), Thing);
	EXPECT_EQ(Cast<UTestDerivedThing>(AsObject), nullptr);
	// The null is typed as UObject*, so it takes the same path as AsObject above.
	EXPECT_EQ(Cast<UTestThing>(static_cast<UObject*>(nullptr)), nullptr);
	const UTestThing* ConstThing = Cast<UTestThing>(AsConst);
	EXPECT_EQ(ConstThing, Thing);
	EXPECT_TRUE(Thing->IsA<UObject>());
	EXPECT_FALSE(Thing->IsA<UTestDerivedThing>());
	FreeObject(Thing);
}

TEST(Objects, ClassDefaultObjectIsMadeOnceAndKept)
{
	const UTestDerivedThing* Default = GetDefault<UTestDerivedThing>();
	ASSERT_NE(Default, nullptr);
	// Both accessors return one shared object, so a change made through the mutable one is seen by
	// each later reader. The test does not free it for that reason.
	EXPECT_EQ(GetMutableDefault<UTestDerivedThing>(), Default);
	EXPECT_TRUE(Default->GetName().Equals(TEXT("Default__TestDerivedThing")));
}

TEST(ObjectLifetime, FreeingAnOwnerFreesWhatItOwnsDeepestFirstAndClearsPointers)
{
	// Earlier tests free objects of this class too, and their names would otherwise stand in
	// front.
	GFreed.clear();
	UTestThing* Owner = NewObject<UTestThing>(nullptr, UTestThing::StaticClass(), TEXT("Owner"));
	UTestThing* Child = NewObject<UTestThing>(Owner, UTestThing::StaticClass(), TEXT("Child"));
	NewObject<UTestThing>(Child, UTestThing::StaticClass(), TEXT("Grandchild"));
	NewObject<UTestThing>(Owner, UTestThing::StaticClass(), TEXT("Second"));
	// Made without an outer, Keeper lies outside Owner's tree and survives, so its pointer into
	// that tree can be checked afterwards.
	UTestThing* Keeper = NewObject<UTestThing>();
	Keeper->Partner = Child;
	TWeakObjectPtr<UTestThing> WeakChild(Child);

	FreeObject(Owner);

	// Inner objects go in reverse order of creation, and each one's own inner objects go before
	// it: Second, then Child's Grandchild, then Child, and Owner last.
	EXPECT_EQ(GFreed, (std::vector<std::string>{"Second", "Grandchild", "Child", "Owner"}));
	EXPECT_EQ(Keeper->Partner.Get(), nullptr);
	EXPECT_FALSE(WeakChild.IsValid());
	FreeObject(Keeper);
}

TEST(ObjectLifetime, GarbageIsInvalidAtOnceAndFreedOnlyWithinItsOwner)
{
	UPackage* World = NewObject<UPackage>();
	UPackage* OtherWorld = NewObject<UPackage>();
	UTestThing* Doomed = NewObject<UTestThing>(World);
	UTestThing* Elsewhere = NewObject<UTestThing>(OtherWorld);
	TObjectPtr<UTestThing> Strong(Doomed);
	TWeakObjectPtr<UTestThing> Weak(Doomed);

	Doomed->MarkAsGarbage();
	Elsewhere->MarkAsGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(IsValid(Strong));
	// The strong pointer still returns a garbage object until it is freed, so code that must not
	// touch one has to ask IsValid.
	EXPECT_EQ(Strong.Get(), Doomed);

	// The return value counts the objects freed. Elsewhere is garbage too but belongs to the other
	// package, so it stays in that package's list until its own call.
	EXPECT_EQ(FreeGarbageObjects(World), 1);
	EXPECT_EQ(Strong.Get(), nullptr);
	EXPECT_EQ(OtherWorld->GetInnerObjects().Num(), 1);
	EXPECT_EQ(FreeGarbageObjects(OtherWorld), 1);
	EXPECT_TRUE(OtherWorld->GetInnerObjects().IsEmpty());
	FreeObject(World);
	FreeObject(OtherWorld);
}

TEST(ObjectLifetime, WeakPointersToFreedObjectsStayDistinctFromNewOnes)
{
	UTestThing* First = NewObject<UTestThing>();
	TWeakObjectPtr<UTestThing> WeakFirst(First);
	FreeObject(First);
	UTestThing* Second = NewObject<UTestThing>();
	TWeakObjectPtr<UTestThing> WeakSecond(Second);
	EXPECT_EQ(WeakFirst.Get(), nullptr);
	// Second may be given the memory First had, so a comparison by address alone could take the
	// two for the same object.
	EXPECT_FALSE(WeakFirst == WeakSecond);
	EXPECT_EQ(WeakSecond.Get(), Second);
	FreeObject(Second);
}

// Pointers remember the object they last found alive: a read before a free
// must not let a read after it see the freed object or one made in its place.
TEST(ObjectLifetime, PointersReadBeforeAFreeReadAsTheFreeLeftThem)
{
	UTestThing* Gone = NewObject<UTestThing>();
	UTestThing* Kept = NewObject<UTestThing>();
	TObjectPtr<UTestThing> StrongGone(Gone);
	TObjectPtr<UTestThing> StrongKept(Kept);
	TWeakObjectPtr<UTestThing> WeakGone(Gone);
	TWeakObjectPtr<UTestThing> WeakKept(Kept);
	// Copied before WeakKept is first read and itself read only after the free, this pointer
	// covers the case with nothing remembered yet.
	const TWeakObjectPtr<UTestThing> CopiedLater(WeakKept);
	// These reads make the pointers remember their objects; without them the checks after the free
	// would not exercise a remembered value.
	EXPECT_EQ(StrongGone.Get(), Gone);
	EXPECT_EQ(WeakGone.Get(), Gone);
	EXPECT_EQ(WeakKept.Get(), Kept);

	FreeObject(Gone);
	UTestThing* InItsPlace = NewObject<UTestThing>();
	EXPECT_EQ(StrongGone.Get(), nullptr);
	EXPECT_EQ(WeakGone.Get(), nullptr);
	// A free elsewhere must not cost the pointers to living objects their target.
	EXPECT_EQ(StrongKept.Get(), Kept);
	EXPECT_EQ(WeakKept.Get(), Kept);
	EXPECT_EQ(CopiedLater.Get(), Kept);

	Kept->MarkAsGarbage();
	EXPECT_FALSE(WeakKept.IsValid());
	EXPECT_EQ(StrongKept.Get(), Kept);
	FreeObject(Kept);
	EXPECT_EQ(StrongKept.Get(), nullptr);
	FreeObject(InItsPlace);
}

TEST(ObjectLifetime, DelegatesBoundToAnObjectSkipItOnceDestroyed)
{
	UTestThing* Thing = NewObject<UTestThing>();
	int32 Calls = 0;
	TDelegate<void()> Weak;
	Weak.BindWeakLambda(Thing, [&Calls]() { ++Calls; });
	EXPECT_TRUE(Weak.ExecuteIfBound());
	Thing->MarkAsGarbage();
	// The delegate is skipped as soon as its object is garbage, before any memory is freed.
	// ExecuteIfBound reports whether the call ran, and Calls confirms it.
	EXPECT_FALSE(Weak.ExecuteIfBound());
	EXPECT_EQ(Calls, 1);
	FreeGarbageObjects();
}
