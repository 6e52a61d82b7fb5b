#pragma once
// The headless view of a frame (-VelmoraDrawLog=FILE, -VelmoraDrawLogEvery=N):
// every N-th frame, from the first on, the HUD canvas's items and then the
// widget draw list are written to the file as readable lines, one per item:
//   frame=0 canvas=3 widgets=12
//   canvas tile rect=(0,0 1280x64) color=(0.020,0.030,0.040,0.850)
//   widget text layer=4 rect=(...) color=(...) font=Bold 14 clip=(...) text="Ausweichen"
// Texts are escaped, so no text can start a line of its own. The file is
// written anew at start. Password fields draw only masking characters, so
// their content never reaches the log.

#include "Core/Array.h"
#include "Core/String.h"

#include <cstdio>

class UCanvas;
class FSlateWindowElementList;

class FDrawLog
{
public:
	// An empty path writes nothing.
	FDrawLog(const FString& InPath, int32 InEvery);
	~FDrawLog();
	FDrawLog(const FDrawLog&) = delete;
	FDrawLog& operator=(const FDrawLog&) = delete;

	// Frame counts from 0; only every N-th frame is written.
	void OnFrame(int32 Frame, const UCanvas& Canvas, const FSlateWindowElementList& Elements);

	static TArray<FString> DescribeFrame(int32 Frame, const UCanvas& Canvas, const FSlateWindowElementList& Elements);

private:
	FString Path;
	int32 Every;
	std::FILE* File = nullptr;
	bool bFailed = false;
};
