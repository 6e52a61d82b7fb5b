#pragma once
// The name of a JSON field as the lookup calls take it: a view of an FString
// or a TEXT literal, so that a lookup never copies the name.

#include "Core/String.h"

#include <string_view>

class FJsonFieldName
{
public:
	FJsonFieldName(const FString& Name) : Text(Name.View()) {}
	FJsonFieldName(const TCHAR* Name) : Text(Name ? std::u16string_view(Name) : std::u16string_view()) {}

	std::u16string_view View() const { return Text; }

private:
	std::u16string_view Text;
};
