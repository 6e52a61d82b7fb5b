#pragma once
// Stand-in for the engine's archive base: a byte sink (or source) with an
// error state. File writers and download streams derive from it.

#include "Core/CoreTypes.h"

class FArchive
{
public:
	virtual ~FArchive() = default;

	// Moves Num bytes to (writers) or from (readers) Data; failures set the error state.
	virtual void Serialize(void* Data, int64 Num) = 0;
	// Flushes and closes; false when anything failed along the way.
	virtual bool Close() { return !bError; }
	virtual int64 Tell() const { return 0; }
	virtual int64 TotalSize() const { return 0; }

	bool IsError() const { return bError; }
	void SetError() { bError = true; }

private:
	bool bError = false;
};
