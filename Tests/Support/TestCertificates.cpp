/*
 * Runs openssl through RunTool to fill the temporary folder with PEM certificates and their keys.
 * Make writes one configuration file whose extension sections decide what each certificate is for,
 * then either self-signs or makes a request and signs it with the CA. The constructor runs it all,
 * and bReady holds the outcome.
 */
#include "TestCertificates.h"

#include "ChildProcess.h"

#include <fstream>
#include <vector>

namespace
{
const char* const Config = R"(
[req]
distinguished_name = subject
prompt = no
[subject]
CN = Velmora Test
[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[server_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1
[wrongname_ext]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:elsewhere.invalid
)";

bool RunOpenssl(std::vector<std::string> Arguments)
{
	Arguments.insert(Arguments.begin(), "openssl");
	return RunTool(Arguments) == 0;
}

// With -nodes the key is stored unencrypted, so openssl asks for no passphrase.
std::vector<std::string> NewKey(const std::string& KeyFile)
{
	return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", KeyFile, "-days", "2"};
}

std::vector<std::string> Joined(std::vector<std::string> Head, const std::vector<std::string>& Tail)
{
	Head.insert(Head.end(), Tail.begin(), Tail.end());
	return Head;
}
} // namespace

// Folder is declared before bReady, so it already exists when Make runs here.
FTestCertificates::FTestCertificates() : bReady(!Folder.Path().empty() && Make()) {}

bool FTestCertificates::Make()
{
	const std::string ConfigFile = Folder.Path() + "/openssl.cnf";
	// The temporary stream closes at the end of the statement, so its text is written out before
	// openssl reads the file.
	std::ofstream(ConfigFile) << Config;
	const auto SelfSigned = [&](const std::string& Name, const std::string& Extensions) {
		return RunOpenssl(Joined(
			{"req", "-x509", "-config", ConfigFile, "-extensions", Extensions, "-out", Folder.Path() + "/" + Name + ".pem"},
			NewKey(Folder.Path() + "/" + Name + ".key")));
	};
	const auto SignedByCa = [&](const std::string& Name, const std::string& Extensions, const std::string& Serial) {
		const std::string Request = Folder.Path() + "/" + Name + ".csr";
		return RunOpenssl(
				   Joined({"req", "-new", "-config", ConfigFile, "-out", Request}, NewKey(Folder.Path() + "/" + Name + ".key")))
			&& RunOpenssl({"x509", "-req", "-in", Request, "-CA", CaFile(), "-CAkey", Folder.Path() + "/ca.key", "-set_serial",
				Serial, "-days", "2", "-extfile", ConfigFile, "-extensions", Extensions, "-out",
				Folder.Path() + "/" + Name + ".pem"});
	};
	// The CA comes first, as SignedByCa reads ca.pem and ca.key; the first failure skips the rest.
	return SelfSigned("ca", "ca_ext") && SignedByCa("server", "server_ext", "2") && SignedByCa("wrongname", "wrongname_ext", "3")
		&& SelfSigned("untrusted", "server_ext");
}
