#pragma once
// Stand-in for the engine's FString: a sequence of UTF-16 code units.
// As in the engine, == and < ignore case (so do TMap and TSet keys); use
// Equals/Compare with ESearchCase::CaseSensitive for an exact test.
// UTF-8 conversion happens only at the edges (files, network, logs).

#include "Core/CoreTypes.h"
#include "Core/Char.h"

#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

template <typename T>
class TArray;

class FString
{
public:
	FString() = default;
	FString(const TCHAR* Text);
	FString(const TCHAR* Text, int32 Count);
	FString(std::u16string Text) : Data(std::move(Text)) {}
	FString(std::u16string_view Text) : Data(Text) {}
	// ASCII or UTF-8 text; invalid UTF-8 becomes U+FFFD. Use FromUtf8 to refuse it.
	explicit FString(const char* Utf8);
	explicit FString(const std::string& Utf8);
	FString(int32 Count, TCHAR Fill) : Data(size_t(Count > 0 ? Count : 0), Fill) {}

	// Strict conversion at an edge: false for invalid UTF-8, Out unchanged.
	static bool FromUtf8(std::string_view Utf8, FString& Out);
	// Lone surrogates become U+FFFD.
	std::string ToUtf8() const;

	int32 Len() const { return int32(Data.size()); }
	bool IsEmpty() const { return Data.empty(); }
	void Empty() { Data.clear(); }
	void Reset() { Data.clear(); }
	void Reserve(int32 Count) { Data.reserve(size_t(Count > 0 ? Count : 0)); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Len(); }

	const TCHAR* operator*() const { return Data.c_str(); }
	TCHAR& operator[](int32 Index);
	const TCHAR& operator[](int32 Index) const;
	const std::u16string& Native() const { return Data; }
	std::u16string_view View() const { return Data; }

	auto begin() { return Data.begin(); }
	auto end() { return Data.end(); }
	auto begin() const { return Data.begin(); }
	auto end() const { return Data.end(); }

	FString& Append(const FString& Text)
	{
		Data += Text.Data;
		return *this;
	}
	FString& Append(const TCHAR* Text, int32 Count)
	{
		Data.append(Text, size_t(Count));
		return *this;
	}
	FString& AppendChar(TCHAR C)
	{
		Data.push_back(C);
		return *this;
	}
	FString& AppendInt(int64 Value);
	FString& operator+=(const FString& Text) { return Append(Text); }
	FString& operator+=(const TCHAR* Text)
	{
		Data += Text;
		return *this;
	}
	FString& operator+=(TCHAR C) { return AppendChar(C); }
	friend FString operator+(FString A, const FString& B)
	{
		A.Data += B.Data;
		return A;
	}
	friend FString operator+(FString A, const TCHAR* B)
	{
		A.Data += B;
		return A;
	}
	friend FString operator+(const TCHAR* A, const FString& B) { return FString(A) + B; }
	// Joins two path parts with exactly one slash between them.
	friend FString operator/(const FString& A, const FString& B);
	friend FString operator/(const FString& A, const TCHAR* B) { return A / FString(B); }

	int32 Compare(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
	bool Equals(const FString& Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
	// The same tests against a literal, without building a text from it (a null text is empty).
	bool Equals(const TCHAR* Other, ESearchCase Case = ESearchCase::CaseSensitive) const;
	friend bool operator==(const FString& A, const FString& B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator==(const FString& A, const TCHAR* B) { return A.Equals(B, ESearchCase::IgnoreCase); }
	friend bool operator<(const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; }

	int32 Find(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase, ESearchDir Dir = ESearchDir::FromStart,
		int32 StartPosition = INDEX_NONE) const;
	bool Contains(const FString& Sub, ESearchCase Case = ESearchCase::IgnoreCase) const { return Find(Sub, Case) != INDEX_NONE; }
	bool StartsWith(const FString& Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool StartsWith(const TCHAR* Prefix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool EndsWith(const TCHAR* Suffix, ESearchCase Case = ESearchCase::IgnoreCase) const;
	bool FindChar(TCHAR C, int32& OutIndex) const;
	bool FindLastChar(TCHAR C, int32& OutIndex) const;
	bool Split(const FString& Delimiter, FString* OutLeft, FString* OutRight, ESearchCase Case = ESearchCase::IgnoreCase,
		ESearchDir Dir = ESearchDir::FromStart) const;

	FString Left(int32 Count) const;
	FString LeftChop(int32 Count) const;
	FString Right(int32 Count) const;
	FString RightChop(int32 Count) const;
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const;

	FString TrimStart() const;
	FString TrimEnd() const;
	FString TrimStartAndEnd() const;
	FString ToUpper() const;
	FString ToLower() const;
	FString Replace(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase) const;
	int32 ReplaceInline(const FString& From, const FString& To, ESearchCase Case = ESearchCase::IgnoreCase);
	FString Reverse() const { return FString(std::u16string(Data.rbegin(), Data.rend())); }
	// Splits at every occurrence of Delimiter; with bCullEmpty empty pieces are dropped.
	int32 ParseIntoArray(TArray<FString>& Out, const FString& Delimiter, bool bCullEmpty = true) const;
	static FString Join(const TArray<FString>& Parts, const FString& Separator);

	// The engine's numeric test: optional sign, digits, at most one dot.
	bool IsNumeric() const;
	static FString FromInt(int64 Value);
	// Shortest text that reads back as the same double, at least one fractional digit ("2.0").
	static FString SanitizeFloat(double Value);

	// C printf in the C locale; %s takes an FString or a TCHAR text, %d/%u/%x any integer,
	// %f/%g/%e any number, %c a character.
	template <typename... ArgTypes>
	static FString Printf(const TCHAR* Format, const ArgTypes&... Args);

	struct FPrintfArg
	{
		enum class EKind : uint8
		{
			Signed,
			Unsigned,
			Double,
			Text,
			Pointer
		} Kind;
		int64 Signed = 0;
		uint64 Unsigned = 0;
		double Double = 0;
		std::string Text;
		const void* Pointer = nullptr;
		uint8 Size = 8;
	};
	static FString PrintfImpl(const TCHAR* Format, const FPrintfArg* Args, int32 Count);

private:
	std::u16string Data;

	template <typename T>
	static FPrintfArg MakeArg(const T& Value);
};

template <typename T>
FString::FPrintfArg FString::MakeArg(const T& Value)
{
	FPrintfArg Arg{};
	using D = std::decay_t<T>;
	if constexpr (std::is_same_v<D, FString>)
	{
		Arg.Kind = FPrintfArg::EKind::Text;
		Arg.Text = Value.ToUtf8();
	}
	else if constexpr (std::is_same_v<D, const TCHAR*> || std::is_same_v<D, TCHAR*>)
	{
		Arg.Kind = FPrintfArg::EKind::Text;
		Arg.Text = FString(Value).ToUtf8();
	}
	else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>)
	{
		Arg.Kind = FPrintfArg::EKind::Text;
		Arg.Text = Value;
	}
	else if constexpr (std::is_same_v<D, bool>)
	{
		Arg.Kind = FPrintfArg::EKind::Signed;
		Arg.Signed = Value ? 1 : 0;
	}
	else if constexpr (std::is_enum_v<D>)
	{
		Arg.Kind = FPrintfArg::EKind::Signed;
		Arg.Signed = int64(Value);
	}
	else if constexpr (std::is_same_v<D, TCHAR>)
	{
		Arg.Kind = FPrintfArg::EKind::Unsigned;
		Arg.Unsigned = Value;
		Arg.Size = 2;
	}
	else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>)
	{
		Arg.Kind = FPrintfArg::EKind::Signed;
		Arg.Signed = Value;
		Arg.Size = uint8(sizeof(D));
	}
	else if constexpr (std::is_integral_v<D>)
	{
		Arg.Kind = FPrintfArg::EKind::Unsigned;
		Arg.Unsigned = Value;
		Arg.Size = uint8(sizeof(D));
	}
	else if constexpr (std::is_floating_point_v<D>)
	{
		Arg.Kind = FPrintfArg::EKind::Double;
		Arg.Double = double(Value);
	}
	else
	{
		static_assert(std::is_pointer_v<D>, "FString::Printf: unsupported argument type");
		Arg.Kind = FPrintfArg::EKind::Pointer;
		Arg.Pointer = Value;
	}
	return Arg;
}

template <typename... ArgTypes>
FString FString::Printf(const TCHAR* Format, const ArgTypes&... Args)
{
	if constexpr (sizeof...(Args) == 0)
	{
		return PrintfImpl(Format, nullptr, 0);
	}
	else
	{
		const FPrintfArg Packed[] = {MakeArg(Args)...};
		return PrintfImpl(Format, Packed, int32(sizeof...(Args)));
	}
}

// Writes the text as UTF-8 (test output, diagnostics).
std::ostream& operator<<(std::ostream& Stream, const FString& Text);

// Case-insensitive hash, as the engine hashes FString keys.
uint32 GetTypeHash(const FString& Text);

template <>
struct std::hash<FString>
{
	size_t operator()(const FString& Text) const { return GetTypeHash(Text); }
};

// Number parsing in the manner of the engine's C-string helpers: leading
// blanks skipped, the longest valid prefix read, 0 when there is none.
struct FCString
{
	static int32 Atoi(const TCHAR* Text);
	static int64 Atoi64(const TCHAR* Text);
	static double Atod(const TCHAR* Text);
	static float Atof(const TCHAR* Text) { return float(Atod(Text)); }
	static int32 Strlen(const TCHAR* Text);
};

// Lexical conversions used by the module.
FString LexToString(int32 Value);
FString LexToString(int64 Value);
FString LexToString(double Value);
bool LexTryParseString(double& Out, const TCHAR* Text);
bool LexTryParseString(int32& Out, const TCHAR* Text);
bool LexTryParseString(int64& Out, const TCHAR* Text);
