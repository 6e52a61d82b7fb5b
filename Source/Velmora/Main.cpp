// The client program.

#include "Launch/Launch.h"

int main(int argc, char** argv)
{
	return VelmoraMain(argc, argv);
}
