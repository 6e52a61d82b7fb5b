#pragma once
// Stand-in for the engine's widget reply: whether a widget handled an input
// event. Focus and mouse-capture requests join it with the full toolkit.

// Handled stops the event; unhandled passes it on to the parent and, past the
// last widget, to the game.
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bHandled; }

private:
	explicit FReply(bool bInHandled) : bHandled(bInHandled) {}
	bool bHandled;
};
