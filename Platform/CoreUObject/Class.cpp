/*
 * Keeps one UClass per registered object class, reachable by its package path, and answers
 * questions about bases, properties and default objects. Registration goes through Add, which
 * stores the class and its path; FClassBuilder then fills in the properties. Config names and
 * property lookups walk from a class towards its root, so the nearest class wins. Default objects
 * are built on demand through StaticConstructObject, which comes back to Construct and the class's
 * factory.
 */
#include "CoreUObject/Class.h"

#include "Core/Log.h"
#include "CoreUObject/Package.h"

namespace
{
struct FClassRegistry
{
	// Held by pointer, so a UClass keeps its address while the array grows; ByPath and derived
	// classes point at it.
	TArray<TUniquePtr<UClass>> Classes;
	TMap<FString, UClass*> ByPath;
};

// Never destroyed: classes are looked up until the very end of the program.
FClassRegistry& Registry()
{
	static FClassRegistry* const Instance = new FClassRegistry;
	return *Instance;
}

// Drops a leading A or U whatever follows it, so USkarvelServerConnection becomes
// SkarvelServerConnection; a one-letter name stays whole.
FString RegisteredName(const FString& CppName)
{
	const bool bHasPrefix = CppName.Len() > 1 && (CppName[0] == TEXT('A') || CppName[0] == TEXT('U'));
	return bHasPrefix ? CppName.RightChop(1) : CppName;
}
} // namespace

UClass::UClass(FString InName, FString InPackageName, UClass* InSuperClass, FFactory InFactory)
	: Name(std::move(InName)), PackageName(std::move(InPackageName)), SuperClass(InSuperClass), Factory(InFactory)
{
}

const FString& UClass::GetConfigName() const
{
	for (const UClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (!Class->ConfigName.IsEmpty()) return Class->ConfigName;
	}
	static const FString Root(TEXT("Engine"));
	return Root;
}

// A class counts as its own child; a null Base matches nothing.
bool UClass::IsChildOf(const UClass* Base) const
{
	for (const UClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == Base) return true;
	}
	return false;
}

const FPropertyInfo* UClass::FindPropertyByName(const FName& PropertyName) const
{
	for (const UClass* Class = this; Class; Class = Class->SuperClass)
	{
		const FPropertyInfo* Found = Class->Properties.FindByPredicate(
			[&PropertyName](const FPropertyInfo& Property) { return Property.Name == PropertyName.ToString(); });
		if (Found) return Found;
	}
	return nullptr;
}

UObject* UClass::GetDefaultObject() const
{
	if (!DefaultObject && Factory)
	{
		UClass* Self = const_cast<UClass*>(this);
		DefaultObject = StaticConstructObject(Self, Self, GetTransientPackage(), FName(TEXT("Default__") + Name));
	}
	return DefaultObject;
}

UObject* UClass::Construct(const FObjectInitializer& Initializer) const
{
	check(Factory);
	return Factory(Initializer);
}

UClass* UClass::Find(const FString& PathName)
{
	return Registry().ByPath.FindRef(PathName);
}

UClass* UClass::Find(const FString& InPackageName, const FString& InName)
{
	return Find(InPackageName + TEXT(".") + InName);
}

UClass* UClass::Add(const TCHAR* CppName, const TCHAR* InPackageName, UClass* InSuperClass, FFactory InFactory)
{
	TUniquePtr<UClass> Class
		= MakeUnique<UClass>(RegisteredName(FString(CppName)), FString(InPackageName), InSuperClass, InFactory);
	const FString PathName = Class->GetPathName();
	// Path keys ignore case, so two names that differ only in case collide here too.
	if (Registry().ByPath.Contains(PathName))
	{
		UE_LOG(LogTemp, Error, TEXT("Two classes are registered as %s"), PathName);
		checkNoEntry();
	}
	UClass* Registered = Class.Get();
	Registry().Classes.Add(std::move(Class));
	Registry().ByPath.Add(PathName, Registered);
	return Registered;
}

void FClassBuilder::AddProperty(FPropertyInfo Property)
{
	// Names are compared without case, and only within this class: a base may declare the same
	// one.
	check(!Class.Properties.ContainsByPredicate([&Property](const FPropertyInfo& Other) { return Other.Name == Property.Name; }));
	Class.Properties.Add(std::move(Property));
}

UObject* GetClassDefaultObject(UClass* Class)
{
	return Class ? Class->GetDefaultObject() : nullptr;
}
