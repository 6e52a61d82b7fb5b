/*
 * Keeps accounts and login sessions in two maps and decides which name, password or token is
 * accepted. A session refers to its account by the lower-case name, the key that Create and Find
 * use as well, so all of them must form it alike. An account has to exist before IssueToken can
 * give it a token. Expiring a token only changes its end time; the session stays in the map.
 */
#include "AccountStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <ctime>

namespace
{
constexpr size_t MaxNameBytes = 64;
constexpr size_t MaxPasswordBytes = 1024;
constexpr int DigestIterations = 2000;
// Must be lower case, since AddFixedToken uses it as the session's account key without converting
// it.
constexpr std::string_view FixedTokenAccount = "tester";

// Returns an empty vector when the generator fails; the callers check for that rather than go on
// with weak bytes.
std::vector<unsigned char> RandomBytes(size_t Count)
{
	std::vector<unsigned char> Bytes(Count);
	if (RAND_bytes(Bytes.data(), static_cast<int>(Bytes.size())) != 1)
	{
		Bytes.clear();
	}
	return Bytes;
}

std::string Hex(const unsigned char* Data, size_t Size)
{
	static constexpr char Digits[] = "0123456789abcdef";
	std::string Text;
	for (size_t Index = 0; Index < Size; ++Index)
	{
		Text += Digits[Data[Index] >> 4];
		Text += Digits[Data[Index] & 15];
	}
	return Text;
}

// Has no salt because the digest is the key in Sessions: the same token must always give the same
// text.
std::string TokenDigest(std::string_view Token)
{
	unsigned char Digest[SHA256_DIGEST_LENGTH];
	SHA256(reinterpret_cast<const unsigned char*>(Token.data()), Token.size(), Digest);
	return Hex(Digest, sizeof(Digest));
}

std::vector<unsigned char> PasswordDigest(std::string_view Password, const std::vector<unsigned char>& Salt)
{
	std::vector<unsigned char> Digest(32);
	if (PKCS5_PBKDF2_HMAC(Password.data(), static_cast<int>(Password.size()), Salt.data(), static_cast<int>(Salt.size()),
			DigestIterations, EVP_sha256(), static_cast<int>(Digest.size()), Digest.data())
		!= 1)
	{
		Digest.clear();
	}
	return Digest;
}

bool IsValidName(std::string_view Name)
{
	if (Name.empty() || Name.size() > MaxNameBytes)
	{
		return false;
	}
	for (const char C : Name)
	{
		// The cast lets bytes from 0x80 up, as in UTF-8 names, pass. Where char is signed they
		// would be negative and count as control characters.
		if (static_cast<unsigned char>(C) < 0x20 || C == 0x7f)
		{
			return false;
		}
	}
	return true;
}
}

FJson FAccount::ToJson() const
{
	return {{"id", Id}, {"username", Name}, {"created_at", CreatedAt}};
}

FAccountStore::FAccountStore(std::chrono::seconds InTokenTtl) : TokenTtl(InTokenTtl) {}

EAccountResult FAccountStore::Register(std::string_view Name, std::string_view Password)
{
	const std::string Trimmed = TrimWhite(Name);
	if (!IsValidName(Trimmed) || Password.empty() || Password.size() > MaxPasswordBytes)
	{
		return EAccountResult::Invalid;
	}
	if (Find(Trimmed))
	{
		return EAccountResult::Taken;
	}
	// Salt and digest are made before Create, so a failure leaves no half-made account behind.
	std::vector<unsigned char> Salt = RandomBytes(16);
	std::vector<unsigned char> Digest = Salt.empty() ? std::vector<unsigned char>() : PasswordDigest(Password, Salt);
	if (Digest.empty())
	{
		return EAccountResult::Invalid;
	}
	FAccount& Account = Create(Trimmed);
	Account.Salt = std::move(Salt);
	Account.PasswordDigest = std::move(Digest);
	return EAccountResult::Ok;
}

EAccountResult FAccountStore::CheckPassword(std::string_view Name, std::string_view Password) const
{
	const FAccount* Account = Find(Name);
	if (!Account || Account->PasswordDigest.empty() || Password.size() > MaxPasswordBytes)
	{
		return EAccountResult::WrongCredentials;
	}
	const std::vector<unsigned char> Digest = PasswordDigest(Password, Account->Salt);
	// CRYPTO_memcmp takes the same time wherever the bytes differ. The sizes are compared first
	// because it reads that many bytes from both sides; this also rejects an empty digest from a
	// failed derivation.
	const bool bMatch = Digest.size() == Account->PasswordDigest.size()
		&& CRYPTO_memcmp(Digest.data(), Account->PasswordDigest.data(), Digest.size()) == 0;
	return bMatch ? EAccountResult::Ok : EAccountResult::WrongCredentials;
}

std::string FAccountStore::IssueToken(std::string_view Name)
{
	const FAccount* Account = Find(Name);
	const std::vector<unsigned char> Bytes = RandomBytes(32);
	if (!Account || Bytes.empty())
	{
		return {};
	}
	const std::string Token = Hex(Bytes.data(), Bytes.size());
	AddSession(Token, ToLowerAscii(Account->Name));
	return Token;
}

void FAccountStore::AddFixedToken(std::string_view Token)
{
	// Create would give an existing account a new id, so it runs only when there is none. The
	// account made here has no password digest and can be used only through a token.
	if (!Find(FixedTokenAccount))
	{
		Create(FixedTokenAccount);
	}
	AddSession(Token, FixedTokenAccount);
}

const FAccount* FAccountStore::AccountForToken(std::string_view Token) const
{
	if (Token.empty())
	{
		return nullptr;
	}
	const auto It = Sessions.find(TokenDigest(Token));
	// The end time itself already counts as expired, so a token whose end is set to now stops
	// working at once.
	if (It == Sessions.end() || FClock::now() >= It->second.ExpiresAt)
	{
		return nullptr;
	}
	const auto Account = Accounts.find(It->second.AccountKey);
	return Account == Accounts.end() ? nullptr : &Account->second;
}

size_t FAccountStore::ExpireToken(std::string_view Token)
{
	const auto It = Sessions.find(TokenDigest(Token));
	if (It == Sessions.end() || FClock::now() >= It->second.ExpiresAt)
	{
		return 0;
	}
	It->second.ExpiresAt = FClock::now();
	return 1;
}

size_t FAccountStore::ExpireAll()
{
	size_t Count = 0;
	// One reading of the clock serves all sessions, so they end at the same instant.
	const FClock::time_point Now = FClock::now();
	for (auto& [Digest, Session] : Sessions)
	{
		if (Now < Session.ExpiresAt)
		{
			Session.ExpiresAt = Now;
			++Count;
		}
	}
	return Count;
}

const FAccount* FAccountStore::Find(std::string_view Name) const
{
	const auto It = Accounts.find(ToLowerAscii(TrimWhite(Name)));
	return It == Accounts.end() ? nullptr : &It->second;
}

FAccount& FAccountStore::Create(std::string_view Name)
{
	// Overwrites the id, name and time if the key exists, so callers check with Find first.
	FAccount& Account = Accounts[ToLowerAscii(Name)];
	Account.Id = NextId++;
	Account.Name = std::string(Name);
	Account.CreatedAt = static_cast<int64_t>(std::time(nullptr));
	return Account;
}

void FAccountStore::AddSession(std::string_view Token, std::string_view AccountKey)
{
	// Adding a token again replaces its session and restarts its lifetime.
	Sessions[TokenDigest(Token)] = FSession{std::string(AccountKey), FClock::now() + TokenTtl};
}
