#pragma once
// Stand-in for the engine's input keys: keyboard keys, mouse buttons, wheel
// directions, mouse axes and gamepad controls by the engine's key names.

#include "Core/Name.h"
#include "Core/String.h"

enum class EKeyKind : uint8
{
	Keyboard,
	MouseButton,
	// MouseScrollUp and MouseScrollDown: the wheel seen as keys.
	MouseScroll,
	MouseAxis,
	GamepadButton,
	GamepadAxis,
};

// Every key, as (engine name, kind). The order is the keys' identity within a run.
#define VELMORA_KEY_LIST(Key)                                                                                                    \
	Key(LeftMouseButton, MouseButton) Key(RightMouseButton, MouseButton) Key(MiddleMouseButton, MouseButton) Key(                \
		ThumbMouseButton, MouseButton) Key(ThumbMouseButton2, MouseButton) Key(MouseScrollUp, MouseScroll) Key(MouseScrollDown,  \
		MouseScroll) Key(MouseX, MouseAxis) Key(MouseY, MouseAxis) Key(MouseWheelAxis, MouseAxis) Key(A, Keyboard) Key(B,        \
		Keyboard) Key(C, Keyboard) Key(D, Keyboard) Key(E, Keyboard) Key(F, Keyboard) Key(G, Keyboard) Key(H, Keyboard) Key(I,   \
		Keyboard) Key(J, Keyboard) Key(K, Keyboard) Key(L, Keyboard) Key(M, Keyboard) Key(N, Keyboard) Key(O, Keyboard) Key(P,   \
		Keyboard) Key(Q, Keyboard) Key(R, Keyboard) Key(S, Keyboard) Key(T, Keyboard) Key(U, Keyboard) Key(V, Keyboard) Key(W,   \
		Keyboard) Key(X, Keyboard) Key(Y, Keyboard) Key(Z, Keyboard) Key(Zero, Keyboard) Key(One, Keyboard) Key(Two, Keyboard)   \
		Key(Three, Keyboard) Key(Four, Keyboard) Key(Five, Keyboard) Key(Six, Keyboard) Key(Seven, Keyboard) Key(                \
			Eight, Keyboard) Key(Nine, Keyboard) Key(F1, Keyboard) Key(F2, Keyboard) Key(F3, Keyboard) Key(F4, Keyboard) Key(F5, \
			Keyboard) Key(F6, Keyboard) Key(F7,                                                                                  \
			Keyboard) Key(F8, Keyboard) Key(F9, Keyboard)                                                                        \
			Key(F10, Keyboard) Key(F11, Keyboard) Key(F12, Keyboard) Key(Left, Keyboard) Key(                                    \
				Right, Keyboard) Key(Up, Keyboard) Key(Down, Keyboard) Key(LeftShift, Keyboard) Key(RightShift,                  \
				Keyboard) Key(LeftControl, Keyboard) Key(RightControl, Keyboard) Key(LeftAlt, Keyboard) Key(RightAlt,            \
				Keyboard) Key(LeftCommand, Keyboard) Key(RightCommand, Keyboard) Key(Enter, Keyboard)                            \
				Key(Escape, Keyboard) Key(Tab, Keyboard) Key(SpaceBar, Keyboard) Key(                                            \
					BackSpace, Keyboard) Key(Delete, Keyboard) Key(Insert, Keyboard) Key(Home, Keyboard) Key(End, Keyboard)      \
					Key(PageUp, Keyboard) Key(PageDown, Keyboard) Key(CapsLock, Keyboard) Key(                                   \
						Pause, Keyboard) Key(NumPadZero, Keyboard) Key(NumPadOne, Keyboard) Key(NumPadTwo,                       \
						Keyboard) Key(NumPadThree, Keyboard) Key(NumPadFour, Keyboard) Key(NumPadFive, Keyboard) Key(NumPadSix,  \
						Keyboard) Key(NumPadSeven, Keyboard) Key(NumPadEight, Keyboard) Key(NumPadNine, Keyboard)                \
						Key(Add, Keyboard) Key(Subtract, Keyboard) Key(Multiply, Keyboard) Key(Divide, Keyboard) Key(            \
							Decimal, Keyboard) Key(Equals, Keyboard) Key(Hyphen, Keyboard) Key(Comma, Keyboard) Key(Period,      \
							Keyboard) Key(Slash, Keyboard) Key(Semicolon, Keyboard) Key(Apostrophe, Keyboard)                    \
							Key(LeftBracket, Keyboard) Key(RightBracket, Keyboard) Key(Backslash, Keyboard) Key(Tilde,           \
								Keyboard) Key(Gamepad_LeftX, GamepadAxis) Key(Gamepad_LeftY, GamepadAxis) Key(Gamepad_RightX,    \
								GamepadAxis) Key(Gamepad_RightY, GamepadAxis) Key(Gamepad_LeftTriggerAxis, GamepadAxis)          \
								Key(Gamepad_RightTriggerAxis, GamepadAxis) Key(Gamepad_FaceButton_Bottom, GamepadButton)         \
									Key(Gamepad_FaceButton_Right, GamepadButton) Key(Gamepad_FaceButton_Left, GamepadButton)     \
										Key(Gamepad_FaceButton_Top, GamepadButton) Key(Gamepad_LeftShoulder, GamepadButton) Key( \
											Gamepad_RightShoulder, GamepadButton) Key(Gamepad_LeftTrigger, GamepadButton)        \
											Key(Gamepad_RightTrigger, GamepadButton) Key(Gamepad_LeftThumbstick, GamepadButton)  \
												Key(Gamepad_RightThumbstick, GamepadButton) Key(Gamepad_Special_Left,            \
													GamepadButton) Key(Gamepad_Special_Right, GamepadButton)                     \
													Key(Gamepad_DPad_Up, GamepadButton) Key(Gamepad_DPad_Down, GamepadButton)    \
														Key(Gamepad_DPad_Left, GamepadButton)                                    \
															Key(Gamepad_DPad_Right, GamepadButton)

// Names compare ignoring case ("spacebar" is EKeys::SpaceBar). A name that is
// no key makes an invalid key, which no input event carries, so it never fires.
class FKey
{
public:
	FKey() = default;
	FKey(const TCHAR* Name) : FKey(FString(Name)) {}
	explicit FKey(const FString& Name);
	FKey(const FName& Name) : FKey(Name.ToString()) {}

	bool IsValid() const { return Index != INDEX_NONE; }
	// The engine's spelling for a key ("spacebar" gives "SpaceBar"); an invalid key keeps the name it was made from.
	FString ToString() const;
	FName GetFName() const { return FName(ToString()); }

	// Only meaningful for valid keys; an invalid key is none of these.
	bool IsMouseButton() const { return Is(EKeyKind::MouseButton); }
	bool IsGamepadKey() const { return Is(EKeyKind::GamepadButton) || Is(EKeyKind::GamepadAxis); }
	// Keys that report an analog value instead of up and down.
	bool IsAxis() const { return Is(EKeyKind::MouseAxis) || Is(EKeyKind::GamepadAxis); }
	bool IsModifierKey() const;

	// Equal keys are the same key; invalid ones compare their names ignoring case.
	friend bool operator==(const FKey& A, const FKey& B);
	friend uint32 GetTypeHash(const FKey& Key);

private:
	friend struct EKeys;
	constexpr explicit FKey(int32 InIndex) : Index(InIndex) {}

	bool Is(EKeyKind Kind) const;

	int32 Index = INDEX_NONE;
	FString UnknownName;
};

// The engine's key constants: EKeys::SpaceBar, EKeys::LeftMouseButton ...
// They are constant-initialised, so other static initialisers may use them.
struct EKeys
{
	enum class EIndex : int32
	{
#define VELMORA_KEY_INDEX(Name, Kind) Name,
		VELMORA_KEY_LIST(VELMORA_KEY_INDEX)
#undef VELMORA_KEY_INDEX
			Count
	};

#define VELMORA_KEY_CONSTANT(Name, Kind) static const FKey Name;
	VELMORA_KEY_LIST(VELMORA_KEY_CONSTANT)
#undef VELMORA_KEY_CONSTANT
};

template <>
struct std::hash<FKey>
{
	size_t operator()(const FKey& Key) const { return GetTypeHash(Key); }
};
