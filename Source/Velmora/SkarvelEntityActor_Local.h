#pragma once
// Helpers that the entity actor's source files share.

#include "Core/Math/Quat.h"
#include "Core/Math/Transform.h"
#include "Core/Math/Vector.h"
#include "Core/String.h"

class USkeletalMesh;
class UStaticMesh;

namespace SkarvelEntityActorLocal
{
// The enemy table stays parsed for the process; this has the next use read
// it anew (tests that bring game data of their own).
void ForgetEnemyData();
// Null when nothing of that class lies at the object path.
USkeletalMesh* LoadSkeletal(const FString& Path);
UStaticMesh* LoadStatic(const FString& Path);
// The text after the last "/", the whole text when it has none.
FString AfterLastSlash(const FString& Path);
// The object path of a weapon kind's mesh; empty for a kind that has none.
FString WeaponPath(const FString& Kind);
// The weapon's relative transform on a hand rig's hand bone: its grip bone
// (Socket) at the bone, at the body's size, in the weapon class's grip.
FTransform GripTransform(
	const USkeletalMesh& Item, const FString& Socket, const USkeletalMesh& Shown, const FString& Kind, bool bLeft);
} // namespace SkarvelEntityActorLocal

// Grip rotations of the hero rigs: the rest orientation of each weapon class
// and each hand bone in the body's space.
namespace SkarvelGripPose
{
inline constexpr FQuat elf_bow_left{-0.85475, 0.477407, 0.146307, 0.141699};
inline constexpr FQuat elf{-0.656483233743307, -0.145726758737075, -0.027828535427539, -0.739607360846195};
inline constexpr FQuat elf_left{-0.67894079733156, -0.253867941507664, -0.159556773854916, -0.670173185012991};
inline constexpr FQuat human{-0.518506111982624, -0.669548699496135, -0.398642006773856, -0.352051844584016};
inline constexpr FQuat human_left{0.880484380770986, -0.390660387160744, -0.142130650309169, 0.227882854476684};
inline constexpr FQuat wizard{-0.683386290335944, 0.705533413665952, 0.14149783739643, 0.123223951396162};
inline constexpr FQuat warrior{-0.687012676798107, 0.701967254529964, 0.115160748985222, 0.148302249421007};
inline constexpr FQuat warrior_left{0.705420396416999, 0.681456543682216, 0.142182652585084, -0.133353427392562};
inline constexpr FQuat ranger = warrior;
} // namespace SkarvelGripPose

namespace SkarvelWarriorGripPose
{
inline constexpr FQuat RightHand{-0.690467193726327, -0.240285524741572, -0.0124832544591923, -0.682174529902258};
inline constexpr FQuat LeftHand{-0.747325744305013, -0.133638524970845, -0.157614353271989, -0.631508267709321};
} // namespace SkarvelWarriorGripPose

namespace SkarvelGoblinGripPose
{
inline constexpr FQuat LeftHand{0.331150072026355, 0.68676017699762, -0.635448083858558, -0.122089400479836};
inline constexpr FQuat RightHand{0.41563067899542, -0.0388786335800841, 0.901876619373866, -0.111167234181287};
inline constexpr FVector LeftHandOffset{0.0276499839501045, -0.19180610863807, 0.0588578599308469};
inline constexpr FVector LeftHandScale{100.00002980232, 99.9999701976552, 99.9999403953389};
inline constexpr FVector RightHandOffset{-0.0556844744551841, -0.178946999411786, 0.0600471843912641};
inline constexpr FVector RightHandScale{99.9999523162909, 99.9999701976702, 99.9999344348897};
} // namespace SkarvelGoblinGripPose
