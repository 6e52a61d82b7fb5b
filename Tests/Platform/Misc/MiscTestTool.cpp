// The tool the process tests start.
//   args A B ...      prints argv[0], then each argument as [arg] on its own line
//   exit N            prints "out" on stdout and "err" on stderr, exits with N
//   session FILE      writes "<session id> <own pid>" into FILE (complete or not at all)
//   descriptors       prints how many descriptors above 2 it inherited
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace
{
int PrintArgs(int ArgC, char** ArgV)
{
	std::printf("%s\n", ArgV[0]);
	for (int Index = 2; Index < ArgC; ++Index) std::printf("[%s]\n", ArgV[Index]);
	return 0;
}

int WriteSession(const char* File)
{
	const std::string Temporary = std::string(File) + ".part";
	FILE* Out = std::fopen(Temporary.c_str(), "w");
	if (!Out) return 1;
	std::fprintf(Out, "%d %d", int(getsid(0)), int(getpid()));
	std::fclose(Out);
	return std::rename(Temporary.c_str(), File) == 0 ? 0 : 1;
}

int CountDescriptors()
{
	DIR* Folder = opendir("/proc/self/fd");
	if (!Folder) return 1;
	int Count = 0;
	while (const dirent* Entry = readdir(Folder))
	{
		const int Descriptor = std::atoi(Entry->d_name);
		if (Descriptor > 2 && Descriptor != dirfd(Folder)) ++Count;
	}
	closedir(Folder);
	std::printf("%d\n", Count);
	return 0;
}
} // namespace

int main(int ArgC, char** ArgV)
{
	const char* Mode = ArgC > 1 ? ArgV[1] : "";
	if (std::strcmp(Mode, "args") == 0) return PrintArgs(ArgC, ArgV);
	if (std::strcmp(Mode, "exit") == 0 && ArgC > 2)
	{
		std::fputs("out", stdout);
		std::fputs("err", stderr);
		return std::atoi(ArgV[2]);
	}
	if (std::strcmp(Mode, "session") == 0 && ArgC > 2) return WriteSession(ArgV[2]);
	if (std::strcmp(Mode, "descriptors") == 0) return CountDescriptors();
	return 2;
}
