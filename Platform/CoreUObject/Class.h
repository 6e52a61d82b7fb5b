#pragma once
// Stand-in for the engine's class objects: every object class is registered
// once, at program start, under a registered name in a package
// ("/Script/Velmora.SkarvelServerConnection"), with its base, its
// configuration name and its reflected-property table (name, kind, access).
// Lookups ignore case. Unlike the engine's, a class is not itself an object.
// See ObjectMacros.h for how a class registers itself.

#include "Core/Map.h"
#include "Core/SharedPointer.h"
#include "CoreUObject/Object.h"

#include <cstddef>
#include <type_traits>

template <typename T>
class TSubclassOf;

enum class EPropertyKind : uint8
{
	None,
	Bool,
	Int,
	Enum,
	Float,
	String,
	Name,
	Object,
	WeakObject,
	Class,
	Array,
	Set,
	Map,
	Struct,
};

enum class EPropertyAccess : uint8
{
	Public,
	Protected,
	Private,
};

struct FPropertyInfo
{
	FString Name;
	EPropertyKind Kind = EPropertyKind::None;
	// What an array or set holds, or the values of a map; None otherwise.
	EPropertyKind ValueKind = EPropertyKind::None;
	EPropertyAccess Access = EPropertyAccess::Public;
};

// The kind of a reflected member, from its C++ type.
template <typename T>
struct TPropertyKind
{
	static constexpr EPropertyKind Value = std::is_same_v<T, bool> ? EPropertyKind::Bool
		: std::is_enum_v<T>                                        ? EPropertyKind::Enum
		: std::is_integral_v<T>                                    ? EPropertyKind::Int
		: std::is_floating_point_v<T>                              ? EPropertyKind::Float
		: std::is_same_v<T, FString>                               ? EPropertyKind::String
		: std::is_same_v<T, FName>                                 ? EPropertyKind::Name
		: std::is_pointer_v<T>                                     ? EPropertyKind::Object
																   : EPropertyKind::Struct;
	static constexpr EPropertyKind ValueKind = EPropertyKind::None;
};
template <typename T>
struct TPropertyKind<TObjectPtr<T>>
{
	static constexpr EPropertyKind Value = EPropertyKind::Object, ValueKind = EPropertyKind::None;
};
template <typename T>
struct TPropertyKind<TWeakObjectPtr<T>>
{
	static constexpr EPropertyKind Value = EPropertyKind::WeakObject, ValueKind = EPropertyKind::None;
};
template <typename T>
struct TPropertyKind<TSubclassOf<T>>
{
	static constexpr EPropertyKind Value = EPropertyKind::Class, ValueKind = EPropertyKind::None;
};
template <typename T>
struct TPropertyKind<TArray<T>>
{
	static constexpr EPropertyKind Value = EPropertyKind::Array, ValueKind = TPropertyKind<T>::Value;
};
template <typename T>
struct TPropertyKind<TSet<T>>
{
	static constexpr EPropertyKind Value = EPropertyKind::Set, ValueKind = TPropertyKind<T>::Value;
};
template <typename K, typename V>
struct TPropertyKind<TMap<K, V>>
{
	static constexpr EPropertyKind Value = EPropertyKind::Map, ValueKind = TPropertyKind<V>::Value;
};

class UClass
{
public:
	using FFactory = UObject* (*)(const FObjectInitializer&);

	UClass(FString InName, FString InPackageName, UClass* InSuperClass, FFactory InFactory);
	UClass(const UClass&) = delete;
	UClass& operator=(const UClass&) = delete;

	// The registered name, without package ("SkarvelServerConnection").
	const FString& GetName() const { return Name; }
	const FString& GetPackageName() const { return PackageName; }
	// "/Script/Velmora.SkarvelServerConnection"
	FString GetPathName() const { return PackageName + TEXT(".") + Name; }
	UClass* GetSuperClass() const { return SuperClass; }
	// Its own, or else its base's ("Engine" at the root).
	const FString& GetConfigName() const;

	bool IsChildOf(const UClass* Base) const;
	template <typename T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}
	bool CanConstruct() const { return Factory != nullptr; }

	// The properties this class declares itself, in declaration order.
	const TArray<FPropertyInfo>& GetProperties() const { return Properties; }
	// Searches this class, then its bases.
	const FPropertyInfo* FindPropertyByName(const FName& PropertyName) const;

	// Made on first use and owned by the class; null for an abstract class.
	UObject* GetDefaultObject() const;
	// Runs the class's constructor; NewObject is the way to call it.
	UObject* Construct(const FObjectInitializer& Initializer) const;

	// By path ("/Script/Velmora.SkarvelServerConnection"), or by package and
	// registered name; null when no such class is registered.
	static UClass* Find(const FString& PathName);
	static UClass* Find(const FString& InPackageName, const FString& InName);

	// Called by IMPLEMENT_VELMORA_CLASS; the C++ name loses its prefix letter.
	template <typename T>
	static UClass* Register(const TCHAR* CppName, const TCHAR* InPackageName, void (*Describe)(FClassBuilder&));

private:
	friend class FClassBuilder;

	FString Name;
	FString PackageName;
	UClass* SuperClass = nullptr;
	FFactory Factory = nullptr;
	FString ConfigName;
	TArray<FPropertyInfo> Properties;
	mutable UObject* DefaultObject = nullptr;

	static UClass* Add(const TCHAR* CppName, const TCHAR* InPackageName, UClass* InSuperClass, FFactory InFactory);

	template <typename T>
	static FFactory MakeFactory()
	{
		if constexpr (std::is_abstract_v<T>)
			return nullptr;
		else if constexpr (std::is_constructible_v<T, const FObjectInitializer&>)
			return [](const FObjectInitializer& Init) -> UObject* { return new T(Init); };
		else
			return [](const FObjectInitializer&) -> UObject* { return new T(); };
	}
};

// What the describing body of IMPLEMENT_VELMORA_CLASS fills in.
class FClassBuilder
{
public:
	explicit FClassBuilder(UClass& InClass) : Class(InClass) {}

	template <typename MemberType>
	void AddProperty(const TCHAR* PropertyName, EPropertyAccess Access)
	{
		using Kind = TPropertyKind<std::remove_cv_t<MemberType>>;
		AddProperty(FPropertyInfo{FString(PropertyName), Kind::Value, Kind::ValueKind, Access});
	}
	void AddProperty(FPropertyInfo Property);
	void SetConfigName(const FString& ConfigName) { Class.ConfigName = ConfigName; }

private:
	UClass& Class;
};

template <typename T>
UClass* UClass::Register(const TCHAR* CppName, const TCHAR* InPackageName, void (*Describe)(FClassBuilder&))
{
	UClass* InSuperClass = nullptr;
	if constexpr (!std::is_same_v<T, UObject>) InSuperClass = T::Super::StaticClass();
	UClass* Class = Add(CppName, InPackageName, InSuperClass, MakeFactory<T>());
	if (Describe)
	{
		FClassBuilder Builder(*Class);
		Describe(Builder);
	}
	return Class;
}

// A class reference that reads as null unless the class is T or derived from it.
template <typename T>
class TSubclassOf
{
public:
	TSubclassOf() = default;
	TSubclassOf(std::nullptr_t) {}
	TSubclassOf(UClass* InClass) : Class(InClass) {}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TSubclassOf(const TSubclassOf<U>& Other) : Class(Other.Get())
	{
	}

	UClass* Get() const { return Class && Class->IsChildOf(T::StaticClass()) ? Class : nullptr; }
	operator UClass*() const { return Get(); }
	UClass* operator->() const
	{
		UClass* Result = Get();
		check(Result);
		return Result;
	}
	T* GetDefaultObject() const { return Get() ? static_cast<T*>(Class->GetDefaultObject()) : nullptr; }

private:
	UClass* Class = nullptr;
};
