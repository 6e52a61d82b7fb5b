/*
 * Turns a pair of GLSL sources into one linked program object and logs the driver's message for
 * the stage that failed. Build sends both sources through Compile, links the results, and hands
 * the program to the destructor to delete. A GL context must be current for all of it.
 */
#include "Render/GlProgram.h"

#include "Core/Log.h"

#include <string>

namespace
{
// Returns 0 on failure, after deleting the shader object, so the caller has only successful stages
// to release.
GLuint Compile(const char* Name, GLenum Stage, const char* Source)
{
	const GLuint Shader = glCreateShader(Stage);
	glShaderSource(Shader, 1, &Source, nullptr);
	glCompileShader(Shader);
	GLint Ok = 0;
	glGetShaderiv(Shader, GL_COMPILE_STATUS, &Ok);
	if (Ok) return Shader;
	char Info[1024] = {};
	glGetShaderInfoLog(Shader, sizeof(Info) - 1, nullptr, Info);
	UE_LOG(LogTemp, Error, TEXT("VELMORA_SHADER_FAILED program=%s stage=%s log=%s"), *FString(Name),
		Stage == GL_VERTEX_SHADER ? TEXT("vertex") : TEXT("fragment"), *SafeLogText(FString(Info)));
	glDeleteShader(Shader);
	return 0;
}
} // namespace

FGlProgram::~FGlProgram()
{
	// An object that was never built makes no GL call here, so it can end without a context.
	if (Program) glDeleteProgram(Program);
}

bool FGlProgram::Build(const char* Name, const char* VertexSource, const char* FragmentSource)
{
	// Both stages compile before either is checked, so one run logs the errors of both.
	const GLuint Vertex = Compile(Name, GL_VERTEX_SHADER, VertexSource);
	const GLuint Fragment = Compile(Name, GL_FRAGMENT_SHADER, FragmentSource);
	if (!Vertex || !Fragment)
	{
		if (Vertex) glDeleteShader(Vertex);
		if (Fragment) glDeleteShader(Fragment);
		return false;
	}
	Program = glCreateProgram();
	glAttachShader(Program, Vertex);
	glAttachShader(Program, Fragment);
	glLinkProgram(Program);
	// Attached shaders are only marked for deletion here; GL frees them together with the program.
	glDeleteShader(Vertex);
	glDeleteShader(Fragment);
	GLint Ok = 0;
	glGetProgramiv(Program, GL_LINK_STATUS, &Ok);
	if (Ok) return true;
	char Info[1024] = {};
	glGetProgramInfoLog(Program, sizeof(Info) - 1, nullptr, Info);
	UE_LOG(
		LogTemp, Error, TEXT("VELMORA_SHADER_FAILED program=%s stage=link log=%s"), *FString(Name), *SafeLogText(FString(Info)));
	glDeleteProgram(Program);
	// Back to zero, so IsValid reports false and the destructor does not delete the name again.
	Program = 0;
	return false;
}
