#pragma once
// Stand-in for the engine's JSON writers: FJsonSerializer::Serialize appends
// the text of a value to the FString given to TJsonWriterFactory::Create.
//
// Pretty form (TPrettyJsonPrintPolicy, the default): every field and element
// on a line of its own, indented by one tab per level of nesting; a field is
// "key": value (one blank after the colon); fields and elements are separated
// by "," at the end of the line; the closing bracket stands on its own line at
// the indentation of its opening line; empty objects and arrays are {} and [].
// Line breaks are "\n"; there is none after the last bracket:
//   {
//   <tab>"name": "Aldric",
//   <tab>"pos": [
//   <tab><tab>12.5,
//   <tab><tab>-3
//   <tab>],
//   <tab>"bonus": {}
//   }
// Condensed form (TCondensedJsonPrintPolicy): the same without any line
// break, tab or blank: {"name":"Aldric","pos":[12.5,-3],"bonus":{}}.
//
// Numbers: whole numbers up to 2^53 without fraction or exponent (17, -0),
// others in the shortest form that reads back the same (2.5, 0.1, 1e+300);
// NaN and infinities are written as null. Texts: '"', '\\' and the control
// characters are escaped (\b \f \n \r \t, the others as \u00xx), as is a lone
// surrogate (\udxxx); '/' and all other characters stay as they are.
// Nesting deeper than the reader takes (512) is not written: Serialize fails.

#include "Core/SharedPointer.h"
#include "Core/String.h"
#include "Json/JsonObject.h"
#include "Json/JsonValue.h"
#include "Json/JsonPrinter.h"

#include <type_traits>

template <typename CharType = TCHAR>
struct TPrettyJsonPrintPolicy
{
	static constexpr bool bPretty = true;
};

template <typename CharType = TCHAR>
struct TCondensedJsonPrintPolicy
{
	static constexpr bool bPretty = false;
};

template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is written into an FString");

public:
	explicit TJsonWriter(FString* InOut) : Out(InOut) {}

	bool Write(const FJsonObject& Object)
	{
		return Finish([&](FJsonPrinter& Printer) { Printer.Object(Object); });
	}
	bool Write(const FJsonValue& Value)
	{
		return Finish([&](FJsonPrinter& Printer) { Printer.Value(Value); });
	}
	bool Write(const TArray<TSharedPtr<FJsonValue>>& Elements)
	{
		return Finish([&](FJsonPrinter& Printer) { Printer.Elements(Elements); });
	}

private:
	FString* Out;

	template <typename PrintType>
	bool Finish(PrintType Print)
	{
		if (!Out)
		{
			return false;
		}
		FJsonPrinter Printer(PrintPolicy::bPretty);
		Print(Printer);
		if (Printer.Failed())
		{
			return false;
		}
		if (Out->IsEmpty())
		{
			*Out = FString(Printer.TakeText());
		}
		else
		{
			*Out += FString(Printer.TakeText());
		}
		return true;
	}
};

template <typename CharType = TCHAR, typename PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
struct TJsonWriterFactory
{
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* Out)
	{
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(Out);
	}
};
