// Fields: case-insensitive lookup, order, replacement, typed getters, and the
// lifetime and mutability of what a parsed document hands out.

#include "JsonTestSupport.h"

#include "ExactText.h"

#include <gtest/gtest.h>

#include <limits>

using JsonTest::Condensed;
using JsonTest::ParseObject;

namespace
{
// Lists the keys as iteration gives them, in order and with their stored spelling, which is where
// a wrong slot or an old spelling would show.
TArray<FString> Keys(const FJsonObject& Object)
{
	TArray<FString> Out;
	for (const auto& Field : Object.Values)
	{
		Out.Add(Field.Key);
	}
	return Out;
}
}

TEST(JsonObject, FindsFieldsIgnoringCase)
{
	const TSharedPtr<FJsonObject> Parsed = ParseObject(TEXT("{\"Type\":\"snapshot\",\"MENÜ\":3}"));
	ASSERT_TRUE(Parsed);
	const TSharedRef<FJsonObject> Built = MakeShared<FJsonObject>();
	Built->SetStringField(TEXT("Type"), TEXT("snapshot"));
	Built->SetNumberField(TEXT("MENÜ"), 3);
	// A parsed object and one built with setters go through the same lookups, so neither way of
	// making an object can drift from the other.
	for (const FJsonObject* Object : {Parsed.Get(), &Built.Get()})
	{
		EXPECT_TEXT_EQ(Object->GetStringField(TEXT("type")), FString(TEXT("snapshot")));
		EXPECT_TEXT_EQ(Object->GetStringField(TEXT("TYPE")), FString(TEXT("snapshot")));
		// Case is ignored beyond ASCII too: MENÜ is found as menü.
		EXPECT_EQ(Object->GetNumberField(TEXT("menü")), 3);
		EXPECT_TRUE(Object->HasTypedField<EJson::String>(TEXT("tYPE")));
		EXPECT_FALSE(Object->HasTypedField<EJson::Number>(TEXT("type")));
		// The whole name has to match: neither the shorter typ nor the longer types below may find
		// Type.
		EXPECT_FALSE(Object->HasField(TEXT("typ")));
		EXPECT_TRUE(Object->Values.Contains(TEXT("Menü")));
		EXPECT_FALSE(Object->Values.Find(TEXT("types")).IsValid());
	}
}

TEST(JsonObject, KeepsInsertionOrderAndReplacesInPlace)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField(TEXT("zeta"), 1);
	Object->SetNumberField(TEXT("Alpha"), 2);
	Object->SetNumberField(TEXT("mid"), 3);
	Object->SetStringField(TEXT("ALPHA"), TEXT("neu"));
	// Setting ALPHA takes over the slot of Alpha: the place stays second, while spelling, type and
	// value are the new ones.
	EXPECT_TEXT_EQ(Condensed(Object.ToSharedPtr()), FString(TEXT("{\"zeta\":1,\"ALPHA\":\"neu\",\"mid\":3}")));
	Object->RemoveField(TEXT("Zeta"));
	// A field that was removed and is set again goes to the end; only a replacement keeps its
	// place.
	Object->SetBoolField(TEXT("zeta"), true);
	EXPECT_TEXT_EQ(Keys(*Object), (TArray<FString>{TEXT("ALPHA"), TEXT("mid"), TEXT("zeta")}));
	EXPECT_EQ(Object->Values.Num(), 3);
}

TEST(JsonObject, RepeatedKeyInInputKeepsFirstPositionAndLastValue)
{
	const TSharedPtr<FJsonObject> Object = ParseObject(TEXT("{\"a\":1,\"b\":2,\"A\":3}"));
	ASSERT_TRUE(Object);
	// The parser treats a repeated key as a setter would: A takes the slot of a, with its own
	// spelling and the value 3.
	EXPECT_TEXT_EQ(Condensed(Object), FString(TEXT("{\"A\":3,\"b\":2}")));
}

// Past 16 fields an object keeps a hash index; parsed and built objects must agree with a plain search.
TEST(JsonObject, ManyFieldsStayFoundThroughChanges)
{
	FString Text = TEXT("{");
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Text += FString::Printf(TEXT("%s\"Key%d\":%d"), Index ? TEXT(",") : TEXT(""), Index, Index);
	}
	// The 41st key differs from Key7 only in case, so it replaces that field and the object still
	// has 40.
	Text += TEXT(",\"KEY7\":700}");
	const TSharedPtr<FJsonObject> Parsed = ParseObject(Text);
	ASSERT_TRUE(Parsed);
	const TSharedRef<FJsonObject> Built = MakeShared<FJsonObject>();
	for (int32 Index = 0; Index < 40; ++Index)
	{
		Built->SetNumberField(FString::Printf(TEXT("Key%d"), Index), Index == 7 ? 700 : Index);
	}
	for (FJsonObject* Object : {Parsed.Get(), &Built.Get()})
	{
		EXPECT_EQ(Object->Values.Num(), 40);
		// Removes 0, 3, up to 39, which is 14 fields. 26 remain, and with extra the object has 27,
		// still more than 16, so the lookups below would show a stale index as a miss or as
		// another field's value.
		for (int32 Index = 0; Index < 40; Index += 3)
		{
			Object->RemoveField(FString::Printf(TEXT("key%d"), Index));
		}
		Object->SetNumberField(TEXT("extra"), -1);
		for (int32 Index = 0; Index < 40; ++Index)
		{
			// A removed key reads as 0, the getter's default. 7 is no multiple of 3, so that field
			// stays with its 700.
			const double Expected = Index % 3 == 0 ? 0 : (Index == 7 ? 700 : Index);
			EXPECT_EQ(Object->GetNumberField(FString::Printf(TEXT("KEY%d"), Index)), Expected) << Index;
		}
		EXPECT_EQ(Object->GetNumberField(TEXT("EXTRA")), -1);
		EXPECT_EQ(Object->Values.Num(), 27);
	}
	// The parsed object took the spelling KEY7 from the repeated key, the built one has Key7. That
	// is the one difference allowed, so it is evened out before the texts are compared.
	EXPECT_TEXT_EQ(
		Condensed(Parsed), Condensed(Built.ToSharedPtr()).Replace(TEXT("Key7\""), TEXT("KEY7\""), ESearchCase::CaseSensitive));
}

TEST(JsonObject, MissingOrMistypedFieldsGiveDefaults)
{
	const TSharedPtr<FJsonObject> Object
		= ParseObject(TEXT("{\"n\":17,\"t\":\"2.5\",\"b\":true,\"o\":{},\"a\":[1,\"x\",false],\"z\":null}"));
	ASSERT_TRUE(Object);
	// The typed getters convert where they can: the number 17 to text, the text 2.5 to a number,
	// true to 1. A number is not turned into a bool, so n reads as false further down.
	EXPECT_TEXT_EQ(Object->GetStringField(TEXT("n")), FString(TEXT("17")));
	EXPECT_EQ(Object->GetNumberField(TEXT("t")), 2.5);
	EXPECT_EQ(Object->GetNumberField(TEXT("b")), 1);
	EXPECT_EQ(Object->GetIntegerField(TEXT("n")), 17);
	EXPECT_TRUE(Object->GetStringField(TEXT("o")).IsEmpty());
	EXPECT_TRUE(Object->GetStringField(TEXT("missing")).IsEmpty());
	EXPECT_FALSE(Object->GetBoolField(TEXT("n")));
	EXPECT_FALSE(Object->GetObjectField(TEXT("a")).IsValid());
	EXPECT_TRUE(Object->GetArrayField(TEXT("o")).IsEmpty());
	EXPECT_TRUE(Object->GetField<EJson::Null>(TEXT("z")).IsValid());
	// GetField goes by the stored type and converts nothing, so n is no String here although
	// GetStringField reads it as 17. None, in the next check, accepts a field of another type.
	EXPECT_FALSE(Object->GetField<EJson::String>(TEXT("n")).IsValid());
	EXPECT_TRUE(Object->GetField<EJson::None>(TEXT("n")).IsValid());

	FString Text = TEXT("kept");
	// A failed Try getter leaves its output alone, so a caller can put a default there beforehand.
	EXPECT_FALSE(Object->TryGetStringField(TEXT("z"), Text));
	EXPECT_TEXT_EQ(Text, FString(TEXT("kept")));
	int32 Integer = 4;
	EXPECT_FALSE(Object->TryGetNumberField(TEXT("missing"), Integer));
	EXPECT_EQ(Integer, 4);
	TArray<FString> Texts{TEXT("kept")};
	// Each element is converted to text by itself, so numbers and bools are accepted next to
	// strings.
	EXPECT_TRUE(Object->TryGetStringArrayField(TEXT("a"), Texts));
	EXPECT_TEXT_EQ(Texts, (TArray<FString>{TEXT("1"), TEXT("x"), TEXT("false")}));
	const TSharedPtr<FJsonObject> WithNull = ParseObject(TEXT("{\"a\":[\"x\",null]}"));
	// null has no text form, and one such element fails the whole read. The three texts from the
	// read above stay, not a partial result.
	EXPECT_FALSE(WithNull->TryGetStringArrayField(TEXT("a"), Texts));
	EXPECT_EQ(Texts.Num(), 3);
}

TEST(JsonObject, IntegerGetterSaturates)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetNumberField(TEXT("high"), 1e10);
	Object->SetNumberField(TEXT("low"), -1e10);
	Object->SetNumberField(TEXT("nan"), std::numeric_limits<double>::quiet_NaN());
	Object->SetNumberField(TEXT("cut"), -7.9);
	// Numbers out of range stop at the nearest int32 instead of wrapping, NaN gives 0, and -7.9 is
	// cut towards zero to -7, not rounded down to -8. TryGetNumber with an integer refuses the
	// first three instead.
	EXPECT_EQ(Object->GetIntegerField(TEXT("high")), std::numeric_limits<int32>::max());
	EXPECT_EQ(Object->GetIntegerField(TEXT("low")), std::numeric_limits<int32>::min());
	EXPECT_EQ(Object->GetIntegerField(TEXT("nan")), 0);
	EXPECT_EQ(Object->GetIntegerField(TEXT("cut")), -7);
}

TEST(JsonObject, HandedOutValuesOutliveTheirDocument)
{
	TSharedPtr<FJsonObject> Self;
	TArray<TSharedPtr<FJsonValue>> Items;
	TSharedPtr<FJsonValue> FromIteration;
	{
		// Root is gone at the end of this block. What was taken from it by object getter, by array
		// getter and by iteration must each stay readable without it.
		const TSharedPtr<FJsonObject> Root
			= ParseObject(TEXT("{\"self\":{\"name\":\"Brünhild\"},\"items\":[{\"uid\":\"itm-1\"},\"Schädel\"]}"));
		ASSERT_TRUE(Root);
		Self = Root->GetObjectField(TEXT("self"));
		Items = Root->GetArrayField(TEXT("items"));
		// The first field in order is self, so this value wraps the object that holds the name.
		FromIteration = (*Root->Values.begin()).Value;
	}
	EXPECT_TEXT_EQ(Self->GetStringField(TEXT("name")), FString(TEXT("Brünhild")));
	ASSERT_EQ(Items.Num(), 2);
	EXPECT_TEXT_EQ(Items[0]->AsObject()->GetStringField(TEXT("uid")), FString(TEXT("itm-1")));
	EXPECT_TEXT_EQ(Items[1]->AsString(), FString(TEXT("Schädel")));
	EXPECT_TEXT_EQ(FromIteration->AsObject()->GetStringField(TEXT("NAME")), FString(TEXT("Brünhild")));
}

TEST(JsonObject, ParsedObjectsCanBeChanged)
{
	// A weak pointer shows whether the document still exists without keeping it alive.
	TWeakPtr<FJsonObject> Document;
	const TSharedRef<FJsonObject> Message = MakeShared<FJsonObject>();
	{
		const TSharedPtr<FJsonObject> Root = ParseObject(TEXT("{\"state\":{\"hp\":5,\"pos\":[1,2]},\"seq\":1}"));
		ASSERT_TRUE(Root);
		Document = Root;
		const TSharedPtr<FJsonObject> State = Root->GetObjectField(TEXT("state"));
		// State is the document's own part, not a copy, so this change shows up when Root is
		// written out. HP also replaces the spelling hp.
		State->SetNumberField(TEXT("HP"), 6);
		State->SetStringField(TEXT("name"), TEXT("Aldric"));
		// A part of the same document moved inside it must not keep the document alive by itself.
		Root->SetObjectField(TEXT("copy"), State);
		Root->SetField(TEXT("where"), State->TryGetField(TEXT("pos")));
		Root->RemoveField(TEXT("seq"));
		EXPECT_TEXT_EQ(Condensed(Root),
			FString(TEXT("{\"state\":{\"HP\":6,\"pos\":[1,2],\"name\":\"Aldric\"},"
						 "\"copy\":{\"HP\":6,\"pos\":[1,2],\"name\":\"Aldric\"},\"where\":[1,2]}")));
		// Message lies outside the document, so unlike the fields set on Root above, this
		// reference must count as an owner.
		Message->SetObjectField(TEXT("data"), State);
	}
	// The message still holds a part of the document, so it lives; then it is freed.
	EXPECT_TRUE(Document.IsValid());
	EXPECT_EQ(Message->GetObjectField(TEXT("data"))->GetIntegerField(TEXT("hp")), 6);
	Message->RemoveField(TEXT("data"));
	EXPECT_FALSE(Document.IsValid());
}

// The usual ways of putting a document's own parts back into it: the array re-set after adding an
// element, and a new object that wraps a part. The document must still be freed, and the new
// values must read as set.
TEST(JsonObject, PartsSetBackIntoTheirDocumentDoNotKeepItAlive)
{
	TWeakPtr<FJsonObject> Document;
	{
		const TSharedPtr<FJsonObject> Profile
			= ParseObject(TEXT("{\"seen_hints\":[\"a\"],\"belegung\":{\"ausweichen\":\"SpaceBar\"}}"));
		ASSERT_TRUE(Profile);
		Document = Profile;
		// The list is a copy, but its elements are still the document's own values. A new value
		// joins them before the list goes back.
		TArray<TSharedPtr<FJsonValue>> Hints = Profile->GetArrayField(TEXT("seen_hints"));
		Hints.Add(MakeShared<FJsonValueString>(TEXT("b")));
		Profile->SetArrayField(TEXT("seen_hints"), Hints);
		// A new object, not part of the document, that holds one of its parts. Once stored as
		// backup, the way back into the document runs through an object the parser did not make.
		const TSharedRef<FJsonObject> Wrapper = MakeShared<FJsonObject>();
		Wrapper->SetObjectField(TEXT("old"), Profile->GetObjectField(TEXT("belegung")));
		Wrapper->SetNumberField(TEXT("version"), 2);
		Profile->SetObjectField(TEXT("backup"), Wrapper);
		// Changed after the wrapping, yet both belegung and backup.old read LeftShift: the wrapper
		// shares the part and does not copy it.
		Profile->GetObjectField(TEXT("belegung"))->SetStringField(TEXT("ausweichen"), TEXT("LeftShift"));
		EXPECT_TRUE(Condensed(Profile).Equals(TEXT("{\"seen_hints\":[\"a\",\"b\"],\"belegung\":{\"ausweichen\":\"LeftShift\"},"
												   "\"backup\":{\"old\":{\"ausweichen\":\"LeftShift\"},\"version\":2}}")));
	}
	// Profile, Hints and Wrapper have all gone out of scope, so only a reference from inside the
	// document could still hold it.
	EXPECT_FALSE(Document.IsValid());
}
