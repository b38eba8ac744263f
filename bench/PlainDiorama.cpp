/*
 * Draws the game's playing scene with plain GL calls. The constructor maps five ids to mesh and
 * texture files through scenario.json, builds the lit and grass programs and the game's
 * render-surface program, then uploads each mesh with its texture. The first failure is written to
 * problem and ends construction early. animate turns a tick count and seconds into the camera's
 * orbit, the can's placement, the grass hue and the time. draw then renders the meshes into the 64
 * x 64 target and shows that texture through the surface shader, doing nothing while problem is
 * set.
 */
#include "PlainDiorama.h"

#include "PlainGL.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <json/json.h>
#include <stb_image.h>
#include <tiny_obj_loader.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>

namespace {

// Each id must name both a mesh and a texture in the scenario; meshes are loaded, and later drawn,
// in this order.
const char* const meshIds[] = {"CLOUDS", "ENVIRONMENT", "POT", "GRASS", "CAN"};
const glm::vec3 centre(0.f, 1.5f, 0.f);
const glm::vec3 up(0.f, 1.f, 0.f);
// The scene's camera and light.
constexpr float fieldOfView = 60.f, nearClip = 1.f, farClip = 100.f;
// orbitStep is in radians per tick: at tick 100 the angle is 0.5 and the camera stands at about
// (2.40, 3, 4.39).
constexpr float orbitDistance = 5.f, orbitHeight = 3.f, orbitStep = 0.005f;
// Used as a direction, not a position; the shaders normalise it.
const glm::vec3 lightPosition(1.f, 1.f, 1.f);
// Since ambient plus diffuse is never below 0.99999, the lighting factor is about 1 in shadow and
// 2^0.4545, about 1.37, facing the light.
constexpr float ambient = 0.99999f;
// The hue falls 0.0001 of a turn per tick and stops at -25/360, about -0.0694, which it reaches
// near tick 694.
constexpr float hueFall = 0.0001f, lowestHue = -25.f / 360.f;

// yOffset moves texture coordinates down; they wrap because textures use GL_REPEAT.
const char* const meshVertexShader = R"(#version 150
in vec3 position;
in vec3 normal;
in vec2 uv;
uniform mat4 model;
uniform mat4 mvp;
uniform float yOffset;
out vec3 worldNormal;
out vec2 texCoord;
void main() {
	worldNormal = mat3(model) * normal;
	texCoord = uv - vec2(0.0, yOffset);
	gl_Position = mvp * vec4(position, 1.0);
}
)";

// A directional light with its ambient share, gamma-corrected as the game's look has it.
const char* const litFragmentShader = R"(#version 150
in vec3 worldNormal;
in vec2 texCoord;
uniform sampler2D sampler;
uniform vec3 lightDirection;
uniform float ambient;
out vec4 outColour;
vec4 lit() {
	float diffuse = max(0.0, dot(normalize(worldNormal), normalize(lightDirection)));
	return vec4(pow(vec3(ambient + diffuse), vec3(0.4545454)), 1.0) * texture(sampler, texCoord);
}
void main() {
	outColour = lit();
}
)";

// The same, then the hue turned.
const char* const grassFragmentShader = R"(#version 150
in vec3 worldNormal;
in vec2 texCoord;
uniform sampler2D sampler;
uniform vec3 lightDirection;
uniform float ambient;
uniform float hue;
out vec4 outColour;
vec3 toHsv(vec3 c) {
	vec4 k = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
	vec4 p = mix(vec4(c.bg, k.wz), vec4(c.gb, k.xy), step(c.b, c.g));
	vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
	float d = q.x - min(q.w, q.y);
	return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + 1e-10)), d / (q.x + 1e-10), q.x);
}
vec3 toRgb(vec3 c) {
	vec3 p = abs(fract(c.xxx + vec3(1.0, 2.0 / 3.0, 1.0 / 3.0)) * 6.0 - 3.0);
	return c.z * mix(vec3(1.0), clamp(p - 1.0, 0.0, 1.0), c.y);
}
void main() {
	float diffuse = max(0.0, dot(normalize(worldNormal), normalize(lightDirection)));
	vec4 colour = vec4(pow(vec3(ambient + diffuse), vec3(0.4545454)), 1.0) * texture(sampler, texCoord);
	vec3 hsv = toHsv(colour.rgb);
	hsv.x += hue;
	outColour = vec4(toRgb(hsv), colour.a);
}
)";

// ok is false when the file cannot be opened, and the text is then empty; callers check ok before
// using the text.
std::string readText(const std::string& path, bool& ok) {
	std::ifstream file(path, std::ios::binary);
	ok = static_cast<bool>(file);
	std::ostringstream text;
	text << file.rdbuf();
	return text.str();
}

// Tightly packed, so attributes 0, 1 and 2 are read at offsetof positions with a stride of
// sizeof(PlainVertex).
struct PlainVertex {
	float position[3];
	float normal[3];
	float uv[2];
};

} // namespace

PlainDiorama::PlainDiorama(const std::string& assetsFolder) : target(frameSize, frameSize) {
	// Which files the scenario names for the five ids.
	bool ok = false;
	const std::string scenarioPath = assetsFolder + "/scenario.json";
	const std::string scenarioText = readText(scenarioPath, ok);
	Json::Value root;
	Json::CharReaderBuilder builder;
	std::string errors;
	std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
	try {
		// An unread file skips parsing, so errors stays empty and the message below ends with
		// nothing after the colon.
		ok = ok && reader->parse(scenarioText.data(), scenarioText.data() + scenarioText.size(), &root, &errors);
	} catch (const Json::Exception& e) {
		ok = false;
		errors = e.what();
	}
	if (!ok || !root.isObject() || !root["assets"].isArray()) {
		problem = "\"" + scenarioPath + "\" cannot be read: " + errors;
		return;
	}
	std::map<std::string, std::string> meshFiles, textureFiles;
	for (const Json::Value& entry : root["assets"]) {
		// Entries without string id, type and src are skipped; a repeated id keeps the last
		// entry's file.
		if (!entry.isObject() || !entry["id"].isString() || !entry["type"].isString() || !entry["src"].isString()) {
			continue;
		}
		const std::string type = entry["type"].asString();
		if (type == "mesh") {
			meshFiles[entry["id"].asString()] = assetsFolder + "/meshes/" + entry["src"].asString();
		} else if (type == "texture") {
			textureFiles[entry["id"].asString()] = assetsFolder + "/textures/" + entry["src"].asString();
		}
	}

	// Both programs share one vertex shader; on failure buildProgram has already written problem.
	if (!buildProgram(meshVertexShader, litFragmentShader, lit.id, "the plain mesh program") ||
	    !buildProgram(meshVertexShader, grassFragmentShader, grass.id, "the plain grass program")) {
		return;
	}
	findLocations(lit);
	findLocations(grass);

	// A missing id or a failed load stops here with the meshes so far kept; the destructor frees
	// them.
	for (const char* id : meshIds) {
		if (meshFiles.count(id) == 0 || textureFiles.count(id) == 0) {
			problem = std::string("the scenario names no mesh or texture \"") + id + "\"";
			return;
		}
		Mesh mesh;
		mesh.grass = std::string(id) == "GRASS";
		mesh.can = std::string(id) == "CAN";
		if (!loadMesh(meshFiles[id], textureFiles[id], mesh)) {
			return;
		}
		meshes.push_back(mesh);
	}

	// The window's picture: the game's own render-surface shader over a quad that fills the viewport.
	const std::string surfaceBase = assetsFolder + "/RenderSurface_1";
	bool vertexRead = false, fragmentRead = false;
	const std::string surfaceVertex = readText(surfaceBase + ".vert", vertexRead);
	const std::string surfaceFragment = readText(surfaceBase + ".frag", fragmentRead);
	if (!vertexRead || !fragmentRead) {
		problem = "\"" + surfaceBase + ".vert\" or \".frag\" cannot be read";
		return;
	}
	if (!buildProgram(surfaceVertex, surfaceFragment, surfaceProgram, "the render-surface program")) {
		return;
	}
	surfaceSampler = glGetUniformLocation(surfaceProgram, "textureSampler");
	surfaceTime = glGetUniformLocation(surfaceProgram, "time");
	// Four (x, y, u, v) corners for a triangle strip, bottom-left, bottom-right, top-left,
	// top-right, mapping clip space -1..1 onto texture coordinates 0..1.
	const float quad[] = {-1.f, -1.f, 0.f, 0.f, 1.f, -1.f, 1.f, 0.f, -1.f, 1.f, 0.f, 1.f, 1.f, 1.f, 1.f, 1.f};
	glGenVertexArrays(1, &surfaceVao);
	glBindVertexArray(surfaceVao);
	glGenBuffers(1, &surfaceVbo);
	glBindBuffer(GL_ARRAY_BUFFER, surfaceVbo);
	glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
	const GLint position = glGetAttribLocation(surfaceProgram, "aVertexPosition");
	const GLint uv = glGetAttribLocation(surfaceProgram, "aVertexUVs");
	// A location is -1 when the surface shader has no such attribute; that case is skipped rather
	// than cast to an unsigned index.
	if (position >= 0) {
		glEnableVertexAttribArray(static_cast<GLuint>(position));
		glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), bufferOffset(0));
	}
	if (uv >= 0) {
		glEnableVertexAttribArray(static_cast<GLuint>(uv));
		glVertexAttribPointer(static_cast<GLuint>(uv), 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
		                      bufferOffset(2 * sizeof(float)));
	}
	glBindVertexArray(0);

	// An incomplete target sets problem without returning, so draw then does nothing.
	if (!target.complete()) {
		problem = "the plain 64 x 64 framebuffer is not complete";
	}
	// Gives the camera, the can and the hue their tick-zero values before any caller animates.
	animate(0, 0.0);
}

PlainDiorama::~PlainDiorama() {
	for (Mesh& mesh : meshes) {
		glDeleteVertexArrays(1, &mesh.vao);
		glDeleteBuffers(1, &mesh.vbo);
		glDeleteBuffers(1, &mesh.ibo);
		glDeleteTextures(1, &mesh.texture);
	}
	glDeleteVertexArrays(1, &surfaceVao);
	glDeleteBuffers(1, &surfaceVbo);
	glDeleteProgram(lit.id);
	glDeleteProgram(grass.id);
	glDeleteProgram(surfaceProgram);
}

// Compiling writes its errors into problem, and linking still runs; a link failure is reported
// only when compiling reported nothing, so the first error is kept. The result is false whenever
// problem is set, including a problem written before this call.
bool PlainDiorama::buildProgram(const std::string& vertex, const std::string& fragment, GLuint& program,
                                const std::string& what) {
	GLuint vertexStage = compileStage(GL_VERTEX_SHADER, vertex, problem, what);
	GLuint fragmentStage = compileStage(GL_FRAGMENT_SHADER, fragment, problem, what);
	program = glCreateProgram();
	glAttachShader(program, vertexStage);
	glAttachShader(program, fragmentStage);
	// These bindings fix position, normal and uv at 0, 1 and 2, the indices loadMesh's vertex
	// arrays use; names a program lacks are ignored.
	glBindAttribLocation(program, 0, "position");
	glBindAttribLocation(program, 1, "normal");
	glBindAttribLocation(program, 2, "uv");
	glLinkProgram(program);
	glDeleteShader(vertexStage);
	glDeleteShader(fragmentStage);
	GLint linked = GL_FALSE;
	glGetProgramiv(program, GL_LINK_STATUS, &linked);
	if (linked != GL_TRUE && problem.empty()) {
		problem = what + " does not link";
	}
	return problem.empty();
}

// A uniform a program lacks gets location -1, which GL ignores on upload, so the lit program's
// missing hue does no harm.
void PlainDiorama::findLocations(Program& program) {
	program.model = glGetUniformLocation(program.id, "model");
	program.mvp = glGetUniformLocation(program.id, "mvp");
	program.lightDirection = glGetUniformLocation(program.id, "lightDirection");
	program.ambient = glGetUniformLocation(program.id, "ambient");
	program.sampler = glGetUniformLocation(program.id, "sampler");
	program.yOffset = glGetUniformLocation(program.id, "yOffset");
	program.hue = glGetUniformLocation(program.id, "hue");
	// What stays the same from frame to frame is set once.
	glUseProgram(program.id);
	glUniform1i(program.sampler, 0);
	glUniform3fv(program.lightDirection, 1, glm::value_ptr(lightPosition));
	glUniform1f(program.ambient, ambient);
	glUniform1f(program.yOffset, 0.f);
	glUseProgram(0);
}

bool PlainDiorama::loadMesh(const std::string& path, const std::string& texturePath, Mesh& mesh) {
	tinyobj::attrib_t attrib;
	std::vector<tinyobj::shape_t> shapes;
	std::vector<tinyobj::material_t> materials;
	std::string warnings, errors;
	// The final true asks tinyobj to triangulate faces, which the GL_TRIANGLES draw depends on.
	if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, path.c_str(), nullptr, true) ||
	    shapes.empty()) {
		problem = "\"" + path + "\" cannot be read: " + errors;
		return false;
	}
	// The first shape, one vertex per distinct corner.
	std::vector<PlainVertex> vertices;
	std::vector<GLuint> indices;
	// Corners with the same vertex, normal and texcoord indices share one vertex: two triangles
	// both using (4, 2, 7) produce a single entry.
	std::map<std::tuple<int, int, int>, GLuint> vertexOf;
	// size / width is the number of entries; a negative index, as tinyobj gives for an absent
	// normal or texcoord, fails.
	const auto inRange = [](int index, size_t size, size_t width) {
		return index >= 0 && static_cast<size_t>(index) < size / width;
	};
	for (const tinyobj::index_t& corner : shapes.front().mesh.indices) {
		const auto key = std::make_tuple(corner.vertex_index, corner.normal_index, corner.texcoord_index);
		auto found = vertexOf.find(key);
		if (found == vertexOf.end()) {
			if (!inRange(corner.vertex_index, attrib.vertices.size(), 3)) {
				problem = "\"" + path + "\" names a vertex it does not have";
				return false;
			}
			// Zero-initialised, so a corner without a normal or texcoord keeps zeros there.
			PlainVertex vertex{};
			std::copy_n(&attrib.vertices[3 * static_cast<size_t>(corner.vertex_index)], 3, vertex.position);
			if (inRange(corner.normal_index, attrib.normals.size(), 3)) {
				std::copy_n(&attrib.normals[3 * static_cast<size_t>(corner.normal_index)], 3, vertex.normal);
			}
			if (inRange(corner.texcoord_index, attrib.texcoords.size(), 2)) {
				vertex.uv[0] = attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index)];
				// v is flipped because stbi_load gives the top row first and that row becomes the
				// texture's row 0: v = 0.25 becomes 0.75.
				vertex.uv[1] = 1.f - attrib.texcoords[2 * static_cast<size_t>(corner.texcoord_index) + 1];
			}
			found = vertexOf.emplace(key, static_cast<GLuint>(vertices.size())).first;
			vertices.push_back(vertex);
		}
		indices.push_back(found->second);
	}
	mesh.indexCount = static_cast<GLsizei>(indices.size());
	mesh.vertexCount = vertices.size();

	glGenVertexArrays(1, &mesh.vao);
	glBindVertexArray(mesh.vao);
	glGenBuffers(1, &mesh.vbo);
	glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
	glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(PlainVertex)), vertices.data(),
	             GL_STATIC_DRAW);
	glGenBuffers(1, &mesh.ibo);
	glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
	glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
	             GL_STATIC_DRAW);
	// Attribute indices match the glBindAttribLocation calls in buildProgram.
	glEnableVertexAttribArray(0);
	glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), bufferOffset(offsetof(PlainVertex, position)));
	glEnableVertexAttribArray(1);
	glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), bufferOffset(offsetof(PlainVertex, normal)));
	glEnableVertexAttribArray(2);
	glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(PlainVertex), bufferOffset(offsetof(PlainVertex, uv)));
	glBindVertexArray(0);

	int width = 0, height = 0, channels = 0;
	// Asking for 0 channels keeps the file's own count, which picks the upload format below.
	unsigned char* pixels = stbi_load(texturePath.c_str(), &width, &height, &channels, 0);
	if (pixels == nullptr || channels < 1 || channels > 4) {
		problem = "\"" + texturePath + "\" cannot be decoded: " + (pixels == nullptr ? stbi_failure_reason() : "");
		stbi_image_free(pixels);
		return false;
	}
	const GLenum formats[] = {GL_RED, GL_RG, GL_RGB, GL_RGBA};
	glGenTextures(1, &mesh.texture);
	glBindTexture(GL_TEXTURE_2D, mesh.texture);
	// Rows of 1 to 3 channel images need not be multiples of 4 bytes; an RGB image 5 pixels wide
	// has 15-byte rows.
	glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, formats[channels - 1], GL_UNSIGNED_BYTE, pixels);
	stbi_image_free(pixels);
	if (channels < 3) {
		// Grey images show grey, as the engine's do.
		const GLint swizzle[] = {GL_RED, GL_RED, GL_RED, channels == 2 ? GL_GREEN : GL_ONE};
		glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
	}
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
	// Wrapping keeps texture coordinates moved by yOffset on the image.
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
	glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
	return true;
}

size_t PlainDiorama::vertexCount() const {
	size_t count = 0;
	for (const Mesh& mesh : meshes) {
		count += mesh.vertexCount;
	}
	return count;
}

void PlainDiorama::animate(int tick, double seconds) {
	const float angle = static_cast<float>(tick) * orbitStep;
	cameraPosition = glm::vec3(orbitDistance * std::sin(angle), orbitHeight, orbitDistance * std::cos(angle));
	// The can: to the right of, ahead of and below the camera, facing the centre.
	const glm::vec3 forward = centre - cameraPosition;
	const glm::vec3 right(-forward.z, 0.f, forward.x);
	const glm::vec3 can = cameraPosition + right * (0.5f * (1.2f - 0.1f * orbitHeight)) +
	                      forward * ((0.75f * orbitDistance + orbitHeight) * 0.025f) - up * 1.5f;
	// The rotation part of a view matrix looking from the centre towards the can, taken as a
	// quaternion.
	const glm::quat facing = glm::quat_cast(glm::mat3(glm::lookAt(centre, can, up)));
	canModel = glm::translate(glm::mat4(1.f), can) * glm::mat4_cast(facing);
	// At tick 300 the hue is -0.03; from about tick 694 it stays at lowestHue.
	grassHue = std::max(-static_cast<float>(tick) * hueFall, lowestHue);
	grassOffset = 0.f;
	time = static_cast<float>(seconds);
}

void PlainDiorama::draw(int width, int height) {
	if (!problem.empty()) {
		return;
	}
	// The diorama at 64 x 64.
	glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
	glViewport(0, 0, frameSize, frameSize);
	// Magenta with alpha 0 is the colour the bench counts as an uncovered pixel.
	glClearColor(1.f, 0.f, 1.f, 0.f);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
	glEnable(GL_DEPTH_TEST);
	glDepthFunc(GL_LEQUAL);
	glEnable(GL_BLEND);
	glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

	// The aspect ratio is 1 because the target is square.
	const glm::mat4 viewProjection =
	    glm::perspective(glm::radians(fieldOfView), 1.f, nearClip, farClip) * glm::lookAt(cameraPosition, centre, up);
	const glm::mat4 identity(1.f);
	glActiveTexture(GL_TEXTURE0);
	// Reset every draw, so the first mesh always binds its program, and the grass uniforms are
	// sent each time the grass program is switched to.
	GLuint current = 0;
	for (const Mesh& mesh : meshes) {
		const Program& program = mesh.grass ? grass : lit;
		if (program.id != current) {
			glUseProgram(program.id);
			current = program.id;
			if (mesh.grass) {
				glUniform1f(program.yOffset, grassOffset);
				glUniform1f(program.hue, grassHue);
			}
		}
		// Only the can moves; every other mesh is drawn where it was modelled.
		const glm::mat4& model = mesh.can ? canModel : identity;
		const glm::mat4 mvp = viewProjection * model;
		glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
		glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
		glBindTexture(GL_TEXTURE_2D, mesh.texture);
		glBindVertexArray(mesh.vao);
		glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
	}

	// Its picture as the window's largest centred square.
	glBindFramebuffer(GL_FRAMEBUFFER, 0);
	// An 800 x 600 window gives side 600 and margin 100, so the viewport is (100, 0, 600, 600);
	// the margins are not cleared here.
	const int side = std::min(width, height);
	const int margin = (std::max(width, height) - side) / 2;
	glViewport(width >= height ? margin : 0, width >= height ? 0 : margin, side, side);
	// With depth testing and blending off, the quad replaces what the viewport held.
	glDisable(GL_DEPTH_TEST);
	glDisable(GL_BLEND);
	glUseProgram(surfaceProgram);
	// Unit 0 is still the active texture unit, set before the mesh loop.
	glUniform1i(surfaceSampler, 0);
	glUniform1f(surfaceTime, time);
	glBindTexture(GL_TEXTURE_2D, target.colour);
	glBindVertexArray(surfaceVao);
	glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	glBindVertexArray(0);
}
