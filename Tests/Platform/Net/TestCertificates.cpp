/*
 * Makes short-lived keys and certificates with the openssl command-line tool in a new temporary
 * folder and deletes the folder with the object. The constructor creates the folder, then Make
 * writes the configuration and runs the tool step by step. The CA has to come first, because its
 * certificate and key sign two of the others. bReady becomes true only when every step succeeded.
 */
#include "TestCertificates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

// POSIX leaves this declaration to the program; the child is given the same environment as the
// test.
extern char** environ;

namespace
{
// server_ext and wrongname_ext differ only in subjectAltName, so the wrong-name case turns on the
// host name check.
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

// The tool is run from an argument vector, without a shell.
bool RunOpenssl(std::vector<std::string> Arguments)
{
	// This must happen before the pointers are taken, since inserting moves the strings that Argv
	// points into.
	Arguments.insert(Arguments.begin(), "openssl");
	std::vector<char*> Argv;
	for (std::string& Argument : Arguments) Argv.push_back(Argument.data());
	Argv.push_back(nullptr);
	posix_spawn_file_actions_t Actions;
	posix_spawn_file_actions_init(&Actions);
	posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
	pid_t Child = 0;
	const int Started = posix_spawnp(&Child, "openssl", &Actions, nullptr, Argv.data(), environ);
	posix_spawn_file_actions_destroy(&Actions);
	int Status = 0;
	// A failed spawn leaves no child to wait for, hence the order. A child ended by a signal
	// counts as a failure too.
	return Started == 0 && waitpid(Child, &Status, 0) == Child && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

std::vector<std::string> NewKey(const std::string& KeyFile)
{
	// -nodes stores the key unencrypted, so the tool asks for no passphrase.
	return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", KeyFile, "-days", "2"};
}

std::vector<std::string> Joined(std::vector<std::string> Head, const std::vector<std::string>& Tail)
{
	Head.insert(Head.end(), Tail.begin(), Tail.end());
	return Head;
}
} // namespace

FTestCertificates::FTestCertificates()
{
	std::string Template = (std::filesystem::temp_directory_path() / "velmora-net-XXXXXX").string();
	// mkdtemp fills in the X characters in place. Folder is set only on success, so the destructor
	// has nothing to remove after a failure.
	if (!mkdtemp(Template.data())) return;
	Folder = Template;
	bReady = Make();
}

FTestCertificates::~FTestCertificates()
{
	std::error_code Ignored;
	if (!Folder.empty()) std::filesystem::remove_all(Folder, Ignored);
}

bool FTestCertificates::Make()
{
	const std::string ConfigFile = Folder + "/openssl.cnf";
	// The temporary stream is closed at the end of this statement, so the file is complete before
	// openssl reads it.
	std::ofstream(ConfigFile) << Config;
	const auto SelfSigned = [&](const std::string& Name, const std::string& Extensions)
	{
		return RunOpenssl(Joined({"req", "-x509", "-config", ConfigFile, "-extensions", Extensions, "-out", Folder + "/" + Name + ".pem"},
			NewKey(Folder + "/" + Name + ".key")));
	};
	const auto SignedByCa = [&](const std::string& Name, const std::string& Extensions, const std::string& Serial)
	{
		const std::string Request = Folder + "/" + Name + ".csr";
		// The first run makes a key and a request, the second signs the request with the CA. The
		// extensions are named in the second run, which takes them from the configuration file and
		// not from the request.
		return RunOpenssl(Joined({"req", "-new", "-config", ConfigFile, "-out", Request}, NewKey(Folder + "/" + Name + ".key")))
			&& RunOpenssl({"x509", "-req", "-in", Request, "-CA", CaFile(), "-CAkey", Folder + "/ca.key", "-set_serial", Serial,
				"-days", "2", "-extfile", ConfigFile, "-extensions", Extensions, "-out", Folder + "/" + Name + ".pem"});
	};
	// "untrusted" gets server_ext as well, so its address is right and only the CA's signature is
	// lacking.
	return SelfSigned("ca", "ca_ext") && SignedByCa("server", "server_ext", "2") && SignedByCa("wrongname", "wrongname_ext", "3")
		&& SelfSigned("untrusted", "server_ext");
}
