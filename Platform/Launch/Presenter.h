#pragma once
// What shows the frames: the null presenter when headless, the windowed
// renderer otherwise. The loop asks it for platform events at the start of
// a frame (step 1) and has it show the finished frame (step 6).

class UGameViewportClient;

class IPresenter
{
public:
	virtual ~IPresenter() = default;
	virtual void PumpEvents() = 0;
	virtual void Present(const UGameViewportClient& Viewport) = 0;
};

// Headless: no window, no events, nothing shown.
class FNullPresenter final : public IPresenter
{
public:
	void PumpEvents() override {}
	void Present(const UGameViewportClient&) override {}
};
