/*
 * Collects quads in Vertices and sends them to OpenGL in batches that share one fill, one texture
 * and one clip. Use closes the running batch when one of these three changes, and Flush turns the
 * batch into a single draw call. The Add methods only append vertices, so Use has to come before
 * them. Draw sets the GL state that the rest relies on, runs both sources through this path and
 * finally deletes textures that no item asked for in this frame.
 */
#include "Render/OverlayRenderer.h"

#include "Engine/Assets/Texture.h"
#include "Engine/Canvas.h"
#include "Slate/Fonts/SlateFontService.h"
#include "Slate/Rendering/DrawElements.h"

#include <algorithm>
#include <cmath>

namespace
{
// Pixels become clip coordinates with y turned over: in a 1920 by 1080 viewport the pixel (480,
// 270) lands at (-0.5, 0.5).
const char* const VertexSource = R"(#version 330 core
layout(location = 0) in vec2 InPosition;
layout(location = 1) in vec2 InUV;
layout(location = 2) in vec4 InColor;
uniform vec2 ViewportSize;
out vec2 UV;
out vec4 Color;
void main()
{
	UV = InUV;
	Color = InColor;
	gl_Position = vec4(InPosition.x / ViewportSize.x * 2.0 - 1.0, 1.0 - InPosition.y / ViewportSize.y * 2.0, 0.0, 1.0);
}
)";

// Colours arrive linear; pictures are sRGB; the frame is sRGB.
const char* const FragmentSource = R"(#version 330 core
in vec2 UV;
in vec4 Color;
uniform int Fill;
uniform sampler2D Picture;
out vec4 FragColor;
vec3 ToSrgb(vec3 Linear)
{
	vec3 Low = Linear * 12.92;
	vec3 High = 1.055 * pow(Linear, vec3(1.0 / 2.4)) - 0.055;
	return mix(Low, High, step(vec3(0.0031308), Linear));
}
vec3 ToLinear(vec3 Srgb)
{
	vec3 Low = Srgb / 12.92;
	vec3 High = pow((Srgb + 0.055) / 1.055, vec3(2.4));
	return mix(Low, High, step(vec3(0.04045), Srgb));
}
void main()
{
	vec4 Linear = clamp(Color, 0.0, 1.0);
	if (Fill == 1)
	{
		vec4 Texel = texture(Picture, UV);
		Linear = vec4(ToLinear(Texel.rgb), Texel.a) * Linear;
	}
	else if (Fill == 2)
	{
		Linear.a *= texture(Picture, UV).r;
	}
	FragColor = vec4(ToSrgb(Linear.rgb), Linear.a);
}
)";

// Must match the attribute layout set in the constructor and the order in which AddQuad writes.
constexpr int32 FloatsPerVertex = 8;

// Exact comparison is enough: a tiny difference merely costs one more batch.
bool SameRect(const FSlateRect& A, const FSlateRect& B)
{
	return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// With y pointing down, positive degrees turn clockwise on screen: (1, 0) about the origin by 90
// becomes (0, 1), which is below.
FVector2D Rotate(const FVector2D& Point, const FVector2D& Pivot, double Degrees)
{
	const double Radians = Degrees * 3.14159265358979323846 / 180.0;
	const double C = std::cos(Radians);
	const double S = std::sin(Radians);
	const FVector2D D = Point - Pivot;
	return Pivot + FVector2D(D.X * C - D.Y * S, D.X * S + D.Y * C);
}

// Disabled elements keep their colour and fade instead: an alpha of 0.8 becomes 0.36.
FLinearColor Greyed(const FSlateDrawElement& Element)
{
	FLinearColor Tint = Element.Tint;
	// The effect is a set of flags, so it is tested by bit rather than by equality.
	if (uint8(Element.Effect) & uint8(ESlateDrawEffect::DisabledEffect)) Tint.A *= 0.45f;
	return Tint;
}
} // namespace

FOverlayRenderer::FOverlayRenderer()
{
	// Without a program no array or buffer is made, and Draw returns at once.
	if (!Program.Build("overlay", VertexSource, FragmentSource)) return;
	glGenVertexArrays(1, &Array);
	// The vertex array remembers the buffer and the layout given below, so Draw only needs to bind
	// the array.
	glBindVertexArray(Array);
	glGenBuffers(1, &Buffer);
	glBindBuffer(GL_ARRAY_BUFFER, Buffer);
	constexpr GLsizei Stride = FloatsPerVertex * sizeof(float);
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, Stride, nullptr);
	glEnableVertexAttribArray(1);
	// Of the 32 bytes per vertex, the position takes the first 8, the texture coordinates start at
	// byte 8 and the colour at byte 16.
	glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(2 * sizeof(float)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, Stride, reinterpret_cast<void*>(4 * sizeof(float)));
	glBindVertexArray(0);
}

FOverlayRenderer::~FOverlayRenderer()
{
	for (auto& Pair : Textures) glDeleteTextures(1, &Pair.Value.Name);
	// Both names stay zero when the program failed to build.
	if (Buffer) glDeleteBuffers(1, &Buffer);
	if (Array) glDeleteVertexArrays(1, &Array);
}

// The order is fixed: GL state first, then canvas items, then elements, a last Flush for the open
// batch, and only then the texture cleanup.
int32 FOverlayRenderer::Draw(const UCanvas& Canvas, const FSlateWindowElementList& Elements, const FVector2D& ViewportSize)
{
	if (!IsValid()) return 0;
	Viewport = ViewportSize;
	Calls = 0;
	Program.Use();
	glUniform2f(Program.Uniform("ViewportSize"), float(Viewport.X), float(Viewport.Y));
	glUniform1i(Program.Uniform("Picture"), 0);
	glActiveTexture(GL_TEXTURE0);
	// The overlay covers the world by drawing order alone, so depth must not reject it.
	glDisable(GL_DEPTH_TEST);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	glBindVertexArray(Array);
	// TextureOf sets the mark again for each texture used in this frame; what stays unmarked is
	// deleted at the end.
	for (auto& Pair : Textures) Pair.Value.bSeen = false;
	const FSlateRect Whole(0, 0, Viewport.X, Viewport.Y);
	// Set directly rather than through Use: the previous Draw ended with Flush, so no vertices are
	// waiting under the old state.
	Fill = EFill::Color;
	BoundTexture = 0;
	Clip = Whole;
	for (const FCanvasDrawItem& Item : Canvas.GetDrawItems()) DrawCanvasItem(Item);
	// Pointers are sorted instead of the elements, which leaves the caller's list untouched.
	TArray<const FSlateDrawElement*> Sorted;
	for (const FSlateDrawElement& Element : Elements.GetElements()) Sorted.Add(&Element);
	// Elements of equal layer must keep their list order; an unstable sort could put a background
	// over its own text.
	std::stable_sort(
		Sorted.begin(), Sorted.end(), [](const FSlateDrawElement* A, const FSlateDrawElement* B) { return A->Layer < B->Layer; });
	for (const FSlateDrawElement* Element : Sorted) DrawElement(*Element);
	// Use flushes only on a change, so the last batch is still pending here.
	Flush();
	// Flush leaves the scissor on; later drawing and clears would otherwise stay cut to the last
	// clip.
	glDisable(GL_SCISSOR_TEST);
	glBindVertexArray(0);
	DropUnseenTextures();
	return Calls;
}

// Draws the pending vertices with the current fill, texture and clip. With none pending it does
// nothing and counts no call, so it may be called freely.
void FOverlayRenderer::Flush()
{
	if (Vertices.IsEmpty()) return;
	glUniform1i(Program.Uniform("Fill"), int32(Fill));
	glBindTexture(GL_TEXTURE_2D, BoundTexture);
	// Scissor boxes count from the bottom left.
	const double Left = std::clamp(Clip.Left, 0.0, Viewport.X);
	// The lower limit is Left, so a clip that is inverted or lies outside the viewport gives a
	// width of zero and not a negative one, which glScissor rejects.
	const double Right = std::clamp(Clip.Right, Left, Viewport.X);
	const double Top = std::clamp(Clip.Top, 0.0, Viewport.Y);
	const double Bottom = std::clamp(Clip.Bottom, Top, Viewport.Y);
	glEnable(GL_SCISSOR_TEST);
	// In a viewport 1080 high, a clip from 100 to 300 starts at 1080 - 300 = 780 and is 200 high.
	glScissor(GLint(std::floor(Left)), GLint(std::floor(Viewport.Y - Bottom)), GLsizei(std::ceil(Right - Left)),
		GLsizei(std::ceil(Bottom - Top)));
	glBindBuffer(GL_ARRAY_BUFFER, Buffer);
	// Each batch replaces the whole content of the buffer, so its size follows the batch.
	glBufferData(GL_ARRAY_BUFFER, Vertices.Num() * sizeof(float), Vertices.GetData(), GL_STREAM_DRAW);
	glDrawArrays(GL_TRIANGLES, 0, Vertices.Num() / FloatsPerVertex);
	Vertices.Reset();
	++Calls;
}

// Call this before adding vertices. Pending ones belong to the old state, so they are drawn before
// the members change.
void FOverlayRenderer::Use(EFill NewFill, GLuint Texture, const FSlateRect& NewClip)
{
	if (NewFill == Fill && Texture == BoundTexture && SameRect(NewClip, Clip)) return;
	Flush();
	Fill = NewFill;
	BoundTexture = Texture;
	Clip = NewClip;
}

// Splits the quad along the diagonal from corner 0 to corner 2 and appends 48 floats. UV0 belongs
// to corner 0 and UV1 to corner 2, so a rotated quad carries its picture with it.
void FOverlayRenderer::AddQuad(
	const FVector2D (&Corners)[4], const FVector2D& UV0, const FVector2D& UV1, const FLinearColor& Color)
{
	const FVector2D UVs[4] = {UV0, FVector2D(UV1.X, UV0.Y), UV1, FVector2D(UV0.X, UV1.Y)};
	for (int32 Index : {0, 1, 2, 0, 2, 3})
	{
		for (double Value : {Corners[Index].X, Corners[Index].Y, UVs[Index].X, UVs[Index].Y}) Vertices.Add(float(Value));
		for (float Value : {Color.R, Color.G, Color.B, Color.A}) Vertices.Add(Value);
	}
}

// The full range of texture coordinates stretches a whole picture over the rectangle; the plain
// colour fill ignores them.
void FOverlayRenderer::AddRect(const FVector2D& Position, const FVector2D& Size, const FLinearColor& Color)
{
	const FVector2D Corners[4] = {Position, Position + FVector2D(Size.X, 0), Position + Size, Position + FVector2D(0, Size.Y)};
	AddQuad(Corners, FVector2D(0, 0), FVector2D(1, 1), Color);
}

// Builds a quad around the segment by moving both ends sideways. From (0, 0) to (10, 0) with
// thickness 4, Side is (0, 2) and the quad spans y from -2 to 2.
void FOverlayRenderer::AddLine(const FVector2D& Start, const FVector2D& End, float Thickness, const FLinearColor& Color)
{
	const FVector2D Along = End - Start;
	const double Length = std::sqrt(Along.X * Along.X + Along.Y * Along.Y);
	// A segment without length has no direction, and the division below would fail.
	if (Length <= 0) return;
	// Lines are at least one pixel wide, so a thickness of zero still shows.
	const double Half = std::max(1.0, double(Thickness)) * 0.5;
	const FVector2D Side(-Along.Y / Length * Half, Along.X / Length * Half);
	const FVector2D Corners[4] = {Start + Side, End + Side, End - Side, Start - Side};
	AddQuad(Corners, FVector2D(0, 0), FVector2D(1, 1), Color);
}

// The pen positions come from the font service, so kerning matches its
// measuring; a line break starts the next line at the left edge.
void FOverlayRenderer::AddText(const FString& Text, const FSlateFontInfo& Font, const FVector2D& Position,
	const FLinearColor& Color, const FSlateRect& TextClip)
{
	FSlateFontService& Fonts = FSlateFontService::Get();
	TArray<float> PenX;
	// Positions are indexed by text unit and run on over line breaks. One entry more than the
	// text's length is needed, as a closing line break reads the entry after itself.
	Fonts.MeasurePenPositions(Text, Font, PenX);
	const float LineHeight = Fonts.GetLineHeight(Font);
	double Baseline = Position.Y + Fonts.GetBaseline(Font);
	float LineStart = 0;
	Use(EFill::Coverage, Atlas.GetTexture(), TextClip);
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		uint32 CodePoint = uint32(Text[Index]);
		// Characters beyond 16 bits arrive as two units. The bounds test comes first, so a high
		// half at the end of the text stays unpaired.
		const bool bPair = CodePoint >= 0xD800 && CodePoint < 0xDC00 && Index + 1 < Text.Len()
			&& uint32(Text[Index + 1]) >= 0xDC00 && uint32(Text[Index + 1]) < 0xE000;
		// The halves D83D and DE00 give 10000 + F400 + 200 = 1F600, all in hexadecimal.
		if (bPair) CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (uint32(Text[Index + 1]) - 0xDC00);
		// Taken before the index skips the second half, so the glyph stands at the position of its
		// first unit.
		const float Pen = PenX[Index] - LineStart;
		if (bPair) ++Index;
		if (CodePoint == u'\n')
		{
			Baseline += LineHeight;
			// The running position after the break becomes the zero of the next line: if it is 50,
			// a glyph at 57 is drawn 7 from the left edge.
			LineStart = PenX[Index + 1];
			continue;
		}
		// Nothing to draw, but the advance of a space is already part of the following pen
		// positions.
		if (CodePoint < 0x20 || CodePoint == u' ') continue;
		bool bReset = false;
		const FAtlasGlyph* Found = Atlas.Find(CodePoint, Font, bReset);
		// Quads taken so far point into the old atlas; they show again next frame.
		if (bReset) Vertices.Reset();
		if (!Found || Found->Width == 0) continue;
		const FAtlasGlyph Glyph = *Found;
		// Whole pixels make texels and pixels coincide, so linear filtering does not blur the
		// glyph. BearingY counts up from the baseline: a baseline of 20.4 and a bearing of 9 put
		// the top at 11.
		const FVector2D TopLeft(std::round(Position.X + Pen) + Glyph.BearingX, std::round(Baseline) - Glyph.BearingY);
		const FVector2D Corners[4] = {TopLeft, TopLeft + FVector2D(Glyph.Width, 0),
			TopLeft + FVector2D(Glyph.Width, Glyph.Height), TopLeft + FVector2D(0, Glyph.Height)};
		AddQuad(Corners, FVector2D(Glyph.U0, Glyph.V0), FVector2D(Glyph.U1, Glyph.V1), Color);
	}
}

// Uploads only when the texture is new or its revision changed. An upload also spoils BoundTexture
// on purpose, so callers must flush pending vertices first and call Use afterwards.
GLuint FOverlayRenderer::TextureOf(const UTexture* Texture)
{
	const FTextureResource* Resource = Texture ? Texture->GetResource() : nullptr;
	if (!Resource || Resource->GetSizeX() <= 0 || Resource->GetSizeY() <= 0) return 0;
	// The upload reads four bytes for each pixel, so a shorter array is refused. The 64-bit
	// product cannot overflow for large sizes.
	if (Resource->GetPixels().Num() < int64(Resource->GetSizeX()) * Resource->GetSizeY() * 4) return 0;
	// Reached only by textures with pixels; one that has lost them stays unmarked, and its GL copy
	// goes at the end of the frame.
	FKeptTexture& Kept = Textures.FindOrAdd(Texture);
	Kept.bSeen = true;
	// The name is tested too, because a new entry has revision 0, which a resource might also
	// report.
	if (Kept.Name && Kept.Revision == Resource->GetRevision()) return Kept.Name;
	if (!Kept.Name) glGenTextures(1, &Kept.Name);
	glBindTexture(GL_TEXTURE_2D, Kept.Name);
	const GLint Filter = Texture->Filter == TF_Nearest ? GL_NEAREST : GL_LINEAR;
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, Filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, Filter);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	// The atlas sets this to 1 for its uploads, so it is set again here; rows of four-byte pixels
	// meet it at any width.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Resource->GetSizeX(), Resource->GetSizeY(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
		Resource->GetPixels().GetData());
	Kept.Revision = Resource->GetRevision();
	// The batch's texture binding is the renderer's to restore.
	BoundTexture = GLuint(-1);
	return Kept.Name;
}

// Canvas items have no clip of their own and use the whole viewport.
void FOverlayRenderer::DrawCanvasItem(const FCanvasDrawItem& Item)
{
	const FSlateRect Whole(0, 0, Viewport.X, Viewport.Y);
	switch (Item.Kind)
	{
	case ECanvasDrawItemKind::Tile:
		Use(EFill::Color, 0, Whole);
		AddRect(Item.Position, Item.Size, Item.Color);
		break;
	case ECanvasDrawItemKind::Line:
		Use(EFill::Color, 0, Whole);
		AddLine(Item.Position, Item.End, Item.Thickness, Item.Color);
		break;
	case ECanvasDrawItemKind::Text:
	{
		FSlateFontInfo Font = Item.Font;
		// Scaling the font size, not the quads, has the glyphs rasterised at their final size.
		Font.Size *= Item.Scale;
		AddText(Item.Text, Font, Item.Position, Item.Color, Whole);
		break;
	}
	case ECanvasDrawItemKind::Texture:
	{
		// Pending vertices must go out under their own texture before TextureOf can change
		// BoundTexture.
		Flush();
		const GLuint Name = TextureOf(Item.Texture);
		if (!Name) break;
		Use(EFill::Texture, Name, Whole);
		// The pivot is a fraction of the size: 0.5, 0.5 on a 40 by 20 tile at (100, 100) is the
		// point (120, 110).
		const FVector2D Pivot = Item.Position + Item.Size * Item.RotationPivot;
		const FVector2D Corners[4] = {Rotate(Item.Position, Pivot, Item.Rotation),
			Rotate(Item.Position + FVector2D(Item.Size.X, 0), Pivot, Item.Rotation),
			Rotate(Item.Position + Item.Size, Pivot, Item.Rotation),
			Rotate(Item.Position + FVector2D(0, Item.Size.Y), Pivot, Item.Rotation)};
		AddQuad(Corners, Item.UV, Item.UV + Item.UVSize, Item.Color);
		break;
	}
	}
}

// Works like DrawCanvasItem, but each element brings its own clip.
void FOverlayRenderer::DrawElement(const FSlateDrawElement& Element)
{
	const FLinearColor Tint = Greyed(Element);
	switch (Element.Type)
	{
	case ESlateDrawElementType::Box:
	case ESlateDrawElementType::Image:
	{
		const FSlateBrush& Brush = Element.Brush;
		if (Brush.DrawAs == ESlateBrushDrawType::NoDrawType) break;
		GLuint Name = 0;
		if (Brush.HasPicture())
		{
			Flush();
			Name = TextureOf(Cast<UTexture>(Brush.GetResourceObject()));
		}
		// A picture without usable pixels gives name 0, and the element falls back to its plain
		// tint.
		Use(Name ? EFill::Texture : EFill::Color, Name, Element.ClipRect);
		if (Brush.DrawAs != ESlateBrushDrawType::Border)
		{
			AddRect(Element.Position, Element.Size, Tint);
			break;
		}
		// The border is four strips that do not overlap, so a translucent tint is not blended
		// twice in the corners. With margins of 2 on 100 by 50, the top and bottom are 100 by 2
		// and the sides 2 by 46.
		const FMargin& M = Brush.Margin;
		const FVector2D& P = Element.Position;
		const FVector2D& S = Element.Size;
		AddRect(P, FVector2D(S.X, M.Top), Tint);
		AddRect(FVector2D(P.X, P.Y + S.Y - M.Bottom), FVector2D(S.X, M.Bottom), Tint);
		AddRect(FVector2D(P.X, P.Y + M.Top), FVector2D(M.Left, S.Y - M.Top - M.Bottom), Tint);
		AddRect(FVector2D(P.X + S.X - M.Right, P.Y + M.Top), FVector2D(M.Right, S.Y - M.Top - M.Bottom), Tint);
		break;
	}
	case ESlateDrawElementType::Lines:
		Use(EFill::Color, 0, Element.ClipRect);
		// Each pair of neighbouring points is one segment; fewer than two points draw nothing.
		for (int32 Index = 1; Index < Element.Points.Num(); ++Index)
		{
			AddLine(Element.Points[Index - 1], Element.Points[Index], Element.Thickness, Tint);
		}
		break;
	case ESlateDrawElementType::Text:
	{
		FSlateFontInfo Font = Element.Font;
		Font.Size *= Element.Scale;
		AddText(Element.Text, Font, Element.Position, Tint, Element.ClipRect);
		break;
	}
	}
}

void FOverlayRenderer::DropUnseenTextures()
{
	// Keys are gathered first, as removing entries would disturb the loop over the map. They serve
	// only for lookup and are not dereferenced.
	TArray<const UTexture*> Gone;
	for (auto& Pair : Textures)
	{
		if (Pair.Value.bSeen) continue;
		glDeleteTextures(1, &Pair.Value.Name);
		Gone.Add(Pair.Key);
	}
	for (const UTexture* Texture : Gone) Textures.Remove(Texture);
}
