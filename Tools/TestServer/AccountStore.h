#pragma once

// In-memory accounts and session tokens. Passwords are kept only as salted
// PBKDF2 digests and tokens only as SHA-256 digests, so neither sits in memory
// in the clear longer than a request takes.

#include "JsonFields.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct FAccount
{
	int64_t Id = 0;
	std::string Name;
	int64_t CreatedAt = 0;
	std::vector<unsigned char> Salt;
	std::vector<unsigned char> PasswordDigest; // empty: the account cannot log in

	FJson ToJson() const;
};

enum class EAccountResult
{
	Ok,
	Invalid,
	Taken,
	WrongCredentials,
};

class FAccountStore
{
public:
	using FClock = std::chrono::steady_clock;

	explicit FAccountStore(std::chrono::seconds TokenTtl);

	EAccountResult Register(std::string_view Name, std::string_view Password);
	EAccountResult CheckPassword(std::string_view Name, std::string_view Password) const;

	// A fresh token for an existing account; empty when the account is unknown.
	std::string IssueToken(std::string_view Name);
	// A token given from outside (the --token switch) for the built-in test account.
	void AddFixedToken(std::string_view Token);

	// Null for an unknown name, or for an unknown or expired token.
	const FAccount* Find(std::string_view Name) const;
	const FAccount* AccountForToken(std::string_view Token) const;

	// Number of live tokens that were expired.
	size_t ExpireToken(std::string_view Token);
	size_t ExpireAll();

private:
	struct FSession
	{
		std::string AccountKey;
		FClock::time_point ExpiresAt;
	};

	FAccount& Create(std::string_view Name);
	void AddSession(std::string_view Token, std::string_view AccountKey);

	std::chrono::seconds TokenTtl;
	std::map<std::string, FAccount> Accounts; // keyed by the lower-case name
	std::map<std::string, FSession> Sessions; // keyed by the token digest
	int64_t NextId = 1;
};
