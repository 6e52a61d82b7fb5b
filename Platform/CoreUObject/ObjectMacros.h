#pragma once
// Stand-in for the engine's reflection macros, without a code generator. A
// class declares itself in its body and registers itself, with its package
// and its reflected properties, in its own source file:
//
//   // SkarvelLootActor.h
//   UCLASS()
//   class ASkarvelLootActor : public AActor
//   {
//       DECLARE_VELMORA_CLASS(ASkarvelLootActor, AActor)
//   public:
//       ASkarvelLootActor();
//   private:
//       UPROPERTY()
//       TObjectPtr<USceneComponent> Pivot;
//   };
//
//   // SkarvelLootActor.cpp
//   IMPLEMENT_VELMORA_CLASS(ASkarvelLootActor, "/Script/Velmora")
//   {
//       VELMORA_PROPERTY(Pivot, Private);
//   }
//
// The registered name is the C++ name without its prefix letter
// ("/Script/Velmora.SkarvelLootActor"). The body after IMPLEMENT_VELMORA_CLASS
// describes the class once, when it is registered: VELMORA_PROPERTY adds a
// reflected property (its kind follows from the member's type, its access is
// Public, Protected or Private), and Class.SetConfigName(TEXT("Game")) replaces
// the configuration name inherited from the base. UCLASS, UPROPERTY and
// UFUNCTION only mark declarations for the reader.

#define UCLASS(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define USTRUCT(...)
#define UENUM(...)

class UClass;
class FClassBuilder;

// In the class body. Leaves the access at private, as a class body starts.
#define DECLARE_VELMORA_CLASS(TClass, TSuperClass) \
public:                                            \
	using Super = TSuperClass;                     \
	using ThisClass = TClass;                      \
	static UClass* StaticClass();                  \
	UClass* GetClass() const override              \
	{                                              \
		return StaticClass();                      \
	}                                              \
                                                   \
private:                                           \
	static void DescribeClass(FClassBuilder& Class);

// In the class's source file, followed by the describing body in braces.
#define IMPLEMENT_VELMORA_CLASS(TClass, PackageName)                                                                          \
	UClass* TClass::StaticClass()                                                                                             \
	{                                                                                                                         \
		static UClass* const Registered = UClass::Register<TClass>(TEXT(#TClass), TEXT(PackageName), &TClass::DescribeClass); \
		return Registered;                                                                                                    \
	}                                                                                                                         \
	[[maybe_unused]] static UClass* const GVelmoraClassAtStart_##TClass = TClass::StaticClass();                              \
	void TClass::DescribeClass([[maybe_unused]] FClassBuilder& Class)

// Inside the describing body: one reflected property of the class.
#define VELMORA_PROPERTY(Member, Access) Class.AddProperty<decltype(ThisClass::Member)>(TEXT(#Member), EPropertyAccess::Access)
