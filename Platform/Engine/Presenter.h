#pragma once
// What shows the frames: the null presenter when headless, the windowed
// renderer otherwise. The loop asks it for platform events at the start of
// a frame (step 1) and has it show the finished frame (step 6). A windowed
// presenter names the desktop window the widgets' top-level window stands
// for.

#include "Core/SharedPointer.h"
#include "Slate/Application/GenericWindow.h"

class UGameViewportClient;

class IPresenter
{
public:
	virtual ~IPresenter() = default;
	virtual void PumpEvents() = 0;
	virtual void Present(const UGameViewportClient& Viewport) = 0;
	// Null without a desktop window: the widgets get one that records what is done to it.
	virtual TSharedPtr<FGenericWindow> GetNativeWindow() const { return nullptr; }
};

// Headless: no window, no events, nothing shown.
class FNullPresenter final : public IPresenter
{
public:
	void PumpEvents() override {}
	void Present(const UGameViewportClient&) override {}
};
