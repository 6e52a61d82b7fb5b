#pragma once
// A linked OpenGL shader program made from vertex and fragment source; a
// source that does not compile or link leaves it empty, with a diagnostic line.

#include <epoxy/gl.h>

class FGlProgram
{
public:
	FGlProgram() = default;
	~FGlProgram();
	FGlProgram(const FGlProgram&) = delete;
	FGlProgram& operator=(const FGlProgram&) = delete;

	bool Build(const char* Name, const char* VertexSource, const char* FragmentSource);
	bool IsValid() const { return Program != 0; }
	void Use() const { glUseProgram(Program); }
	GLint Uniform(const char* UniformName) const { return glGetUniformLocation(Program, UniformName); }

private:
	GLuint Program = 0;
};
