// The one test of "local test server" that every address from outside goes
// through: the account origin, the game server, the update base, the probes.

#include "SkarvelServerConnection_Local.h"

#include <gtest/gtest.h>

namespace
{
// An address, the scheme the caller requires, and whether both together are accepted.
struct FAddressCase
{
	const char16_t* Address;
	const char16_t* Scheme;
	bool bLocal;
};

TEST(FLocalTestServerAddressTest, OnlyExactly127001WithAPortAndNoUserPart)
{
	const FAddressCase Cases[] = {
		{u"http://127.0.0.1:8080", u"http://", true},
		{u"http://127.0.0.1:8080/downloads/", u"http://", true},
		{u"HTTP://127.0.0.1:1?x", u"http://", true},
		{u"ws://127.0.0.1:65535/unreal", u"ws://", true},
		{u"http://127.0.0.1:65536", u"http://", false},
		{u"http://127.0.0.1:0", u"http://", false},
		{u"http://127.0.0.1:", u"http://", false},
		{u"http://127.0.0.1", u"http://", false},
		{u"http://127.0.0.1:80x", u"http://", false},
		{u"http://127.0.0.1:+80", u"http://", false},
		{u"http://127.0.0.1:080080", u"http://", false},
		{u"http://127.0.0.1:1@elsewhere.example", u"http://", false},
		{u"http://user@127.0.0.1:1", u"http://", false},
		{u"http://127.0.0.10:1", u"http://", false},
		{u"http://127.0.0.1.example.com:1", u"http://", false},
		{u"http://localhost:1", u"http://", false},
		{u"https://127.0.0.1:1", u"http://", false},
		{u"ws://127.0.0.1:1", u"http://", false},
		{u"http://127.0.0.1:1", u"ws://", false},
		{u"", u"http://", false},
	};
	for (const FAddressCase& Case : Cases)
	{
		// Prints the address on failure, since all the rows share this check.
		EXPECT_EQ(SkarvelServerConnectionLocal::IsLocalTestServer(FString(Case.Address), Case.Scheme), Case.bLocal)
			<< FString(Case.Address).ToUtf8();
	}
}
} // namespace
