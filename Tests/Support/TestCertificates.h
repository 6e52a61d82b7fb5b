#pragma once
// Certificates made with the openssl tool in a temporary folder for one test:
// a test CA, a server certificate it signed for 127.0.0.1, one it signed for
// another name, and a self-signed one for 127.0.0.1 that nothing trusts.

#include "TempFolder.h"

#include <string>

class FTestCertificates
{
public:
	struct FPair
	{
		std::string CertificateFile;
		std::string KeyFile;
	};

	FTestCertificates();

	// False when the openssl tool failed; the files are then incomplete.
	bool IsReady() const { return bReady; }
	std::string CaFile() const { return Folder.Path() + "/ca.pem"; }
	FPair Trusted() const { return Pair("server"); }
	FPair WrongName() const { return Pair("wrongname"); }
	FPair Untrusted() const { return Pair("untrusted"); }

private:
	FPair Pair(const std::string& Name) const
	{
		return {Folder.Path() + "/" + Name + ".pem", Folder.Path() + "/" + Name + ".key"};
	}
	bool Make();

	FTempFolder Folder;
	bool bReady = false;
};
