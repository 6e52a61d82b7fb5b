/*
 * Wraps std::optional so that reading an unset value through GetValue, * or -> hits a check, while
 * Get falls back to a default instead.
 */
#pragma once
// Stand-in for the engine's TOptional, over std::optional.

#include "Core/CoreTypes.h"

#include <optional>
#include <utility>

template <typename T>
class TOptional
{
public:
	TOptional() = default;
	TOptional(const T& InValue) : Value(InValue) {}
	TOptional(T&& InValue) : Value(std::move(InValue)) {}

	bool IsSet() const { return Value.has_value(); }
	explicit operator bool() const { return Value.has_value(); }
	const T& GetValue() const
	{
		check(Value.has_value());
		return *Value;
	}
	T& GetValue()
	{
		check(Value.has_value());
		return *Value;
	}
	// Returns a copy, so the result does not refer to Default or to the stored value.
	T Get(const T& Default) const { return Value.has_value() ? *Value : Default; }
	const T* operator->() const { return &GetValue(); }
	const T& operator*() const { return GetValue(); }
	void Reset() { Value.reset(); }
	template <typename... ArgTypes>
	T& Emplace(ArgTypes&&... Args)
	{
		return Value.emplace(std::forward<ArgTypes>(Args)...);
	}

	// Two unset optionals are equal; a set and an unset one are not.
	friend bool operator==(const TOptional& A, const TOptional& B) { return A.Value == B.Value; }

private:
	std::optional<T> Value;
};
