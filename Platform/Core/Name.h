#pragma once
// Stand-in for the engine's FName: a name that compares and hashes ignoring
// case and keeps the spelling it was made with. No global name table.

#include "Core/String.h"

class FName
{
public:
	FName() = default;
	FName(const TCHAR* InText) : Text(InText) {}
	explicit FName(const FString& InText) : Text(InText) {}

	const FString& ToString() const { return Text; }
	bool IsNone() const { return Text.IsEmpty() || Text.Equals(TEXT("None"), ESearchCase::IgnoreCase); }
	friend bool operator==(const FName& A, const FName& B) { return A.Text.Equals(B.Text, ESearchCase::IgnoreCase); }
	friend bool operator<(const FName& A, const FName& B) { return A.Text < B.Text; }

private:
	FString Text;
};

inline const FName NAME_None;

inline uint32 GetTypeHash(const FName& Name)
{
	return GetTypeHash(Name.ToString());
}

template <>
struct std::hash<FName>
{
	size_t operator()(const FName& Name) const { return GetTypeHash(Name); }
};
