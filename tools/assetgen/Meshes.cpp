#include "Meshes.h"

#include "Atlas.h"
#include "Rng.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

constexpr float pi = 3.14159265f;

// A ring of points at height y: radius(angle) for each of n segments, starting at angle 0.
std::vector<glm::vec3> ring(int n, float y, const std::function<float(float)>& radius, float turn = 0.f) {
	std::vector<glm::vec3> points;
	for (int i = 0; i < n; i++) {
		const float a = (i + turn) * 2.f * pi / n;
		const float r = radius(a);
		points.push_back({r * std::cos(a), y, -r * std::sin(a)});
	}
	return points;
}

// The band of quads between a lower and an upper ring (outward faces), each quad mapped onto the
// region's rows from fyBottom to fyTop, the whole band once around the region's width when
// wrapOnce is set, or the whole width for each quad otherwise.
void band(ObjBuilder& b, const std::vector<glm::vec3>& lower, const std::vector<glm::vec3>& upper, const Region& r,
          float fyBottom, float fyTop, bool wrapOnce) {
	const size_t n = lower.size();
	for (size_t i = 0; i < n; i++) {
		const size_t j = (i + 1) % n;
		const float u0 = wrapOnce ? static_cast<float>(i) / n : 0.f;
		const float u1 = wrapOnce ? static_cast<float>(i + 1) / n : 1.f;
		b.quad(lower[i], lower[j], upper[j], upper[i], r.at(u0, fyBottom), r.at(u1, fyBottom), r.at(u1, fyTop),
		       r.at(u0, fyTop));
	}
}

// A fan closing a ring around its centre; facing up when up is set (else down), mapped planar
// onto the region with the given half extent.
void cap(ObjBuilder& b, const std::vector<glm::vec3>& rim, glm::vec3 centre, const Region& r, float extent, bool up) {
	const size_t n = rim.size();
	auto planar = [&](glm::vec3 p) {
		return r.at(0.5f + (p.x - centre.x) / (2.f * extent), 0.5f + (p.z - centre.z) / (2.f * extent));
	};
	for (size_t i = 0; i < n; i++) {
		const size_t j = (i + 1) % n;
		if (up) {
			b.triangle(centre, rim[i], rim[j], planar(centre), planar(rim[i]), planar(rim[j]));
		} else {
			b.triangle(centre, rim[j], rim[i], planar(centre), planar(rim[j]), planar(rim[i]));
		}
	}
}

// A closed prism (or frustum) standing on its base: sides on one region, both ends on another.
ObjBuilder prism(int sides, float bottomRadius, float topRadius, float height, const Region& side, const Region& ends) {
	ObjBuilder b;
	const auto lower = ring(sides, 0.f, [=](float) { return bottomRadius; });
	const auto upper = ring(sides, height, [=](float) { return topRadius; });
	band(b, lower, upper, side, 1.f, 0.f, true);
	cap(b, upper, {0.f, height, 0.f}, ends, std::max(topRadius, 0.001f), true);
	cap(b, lower, {0.f, 0.f, 0.f}, ends, std::max(bottomRadius, 0.001f), false);
	return b;
}

// An irregular lump: an octahedron (split once unless told not to), its points pushed in or out at
// random, flat faces.
ObjBuilder blob(float radius, float roughness, float squash, const Region& r, uint32_t seed, bool split = true) {
	std::vector<glm::vec3> points = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
	const int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {4, 3, 0}, {1, 3, 4}, {5, 3, 1}, {0, 3, 5}};
	std::vector<std::array<int, 3>> triangles;
	auto midpoint = [&](int a, int c) {
		points.push_back(glm::normalize(points[static_cast<size_t>(a)] + points[static_cast<size_t>(c)]));
		return static_cast<int>(points.size() - 1);
	};
	for (const auto& f : faces) {
		if (!split) {
			triangles.push_back({f[0], f[1], f[2]});
			continue;
		}
		const int ab = midpoint(f[0], f[1]), bc = midpoint(f[1], f[2]), ca = midpoint(f[2], f[0]);
		triangles.push_back({f[0], ab, ca});
		triangles.push_back({ab, f[1], bc});
		triangles.push_back({ca, bc, f[2]});
		triangles.push_back({ab, bc, ca});
	}
	// Points that are the same position get the same displacement, so the surface stays closed.
	std::vector<glm::vec3> moved;
	for (const glm::vec3& p : points) {
		Rng local(seed ^ static_cast<uint32_t>(std::lround(p.x * 1000) * 73856093 ^ std::lround(p.y * 1000) * 19349663 ^
		                                       std::lround(p.z * 1000) * 83492791));
		const float scale = radius * (1.f + local.range(-roughness, roughness));
		moved.push_back({p.x * scale, p.y * scale * squash, p.z * scale});
	}
	ObjBuilder b;
	for (const auto& t : triangles) {
		const glm::vec3 a = moved[static_cast<size_t>(t[0])], c = moved[static_cast<size_t>(t[1])],
		                d = moved[static_cast<size_t>(t[2])];
		b.triangle(a, c, d, r.at(0.2f, 0.8f), r.at(0.8f, 0.8f), r.at(0.5f, 0.2f));
	}
	return b;
}

glm::mat4 at(glm::vec3 position, float yawDegrees = 0.f, glm::vec3 scale = glm::vec3(1.f)) {
	glm::mat4 m = glm::translate(glm::mat4(1.f), position);
	m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0, 1, 0));
	return glm::scale(m, scale);
}

// The pot and its grass are drawn larger than life, so they stay the heart of the 64 x 64 picture.
constexpr float potScale = 1.35f;
constexpr float soilHeight = 0.94f * potScale;
constexpr float soilRadius = 0.5f * potScale;

// The turf's outline: a slightly irregular circle.
float islandRadius(float a) {
	return 2.55f + 0.14f * std::sin(3.f * a + 0.4f) + 0.08f * std::sin(5.f * a + 1.3f);
}

} // namespace

namespace Meshes {

ObjBuilder environment() {
	ObjBuilder b;
	constexpr int segments = 20;
	const auto top = ring(segments, 0.f, islandRadius);
	const auto lip = ring(segments, -0.28f, islandRadius);
	const auto earth = ring(segments, -0.85f, [](float a) { return islandRadius(a) * 0.88f; });
	const auto upperRock = ring(
	    segments, -1.45f, [](float a) { return islandRadius(a) * 0.68f + 0.1f * std::sin(7 * a); }, 0.5f);
	const auto lowerRock =
	    ring(segments, -2.1f, [](float a) { return islandRadius(a) * 0.38f + 0.08f * std::cos(4 * a); });
	cap(b, top, {0.f, 0.f, 0.f}, Atlas::grassTop, 2.8f, true);
	band(b, lip, top, Atlas::grassSide, 1.f, 0.f, false);
	band(b, earth, lip, Atlas::dirt, 1.f, 0.f, false);
	band(b, upperRock, earth, Atlas::rock, 1.f, 0.f, false);
	band(b, lowerRock, upperRock, Atlas::rockDark, 1.f, 0.f, false);
	cap(b, lowerRock, {0.15f, -2.9f, -0.1f}, Atlas::rockDark, 1.f, false);

	// Stepping stones from the pot towards the edge.
	const ObjBuilder stoneShape = prism(6, 0.19f, 0.17f, 0.05f, Atlas::stone, Atlas::stone);
	for (int i = 0; i < 4; i++) {
		const float d = 1.2f + i * 0.38f;
		const float a = 3.6f + 0.12f * std::sin(i * 2.1f);
		b.append(stoneShape, at({d * std::cos(a), 0.f, -d * std::sin(a)}, i * 23.f, glm::vec3(1.f - 0.08f * (i % 2))));
	}
	// Rocks near the rim.
	const float rockAngles[] = {0.4f, 2.5f, 4.6f, 5.5f};
	for (int i = 0; i < 4; i++) {
		const float a = rockAngles[i], d = islandRadius(a) - 0.4f;
		b.append(blob(0.22f + 0.05f * (i % 2), 0.25f, 0.7f, Atlas::rock, 40u + i),
		         at({d * std::cos(a), 0.05f, -d * std::sin(a)}, i * 37.f));
	}
	// Bushes.
	const float bushAngles[] = {1.9f, 5.0f};
	for (int i = 0; i < 2; i++) {
		const float a = bushAngles[i], d = islandRadius(a) - 0.6f;
		b.append(blob(0.4f, 0.18f, 0.8f, Atlas::leaves, 60u + i), at({d * std::cos(a), 0.22f, -d * std::sin(a)}));
	}
	// A small tree.
	{
		const float a = 0.95f, d = 1.75f;
		const glm::vec3 foot{d * std::cos(a), 0.f, -d * std::sin(a)};
		b.append(prism(6, 0.11f, 0.08f, 0.85f, Atlas::bark, Atlas::bark), at(foot));
		b.append(blob(0.55f, 0.2f, 0.85f, Atlas::leaves, 70u), at(foot + glm::vec3(0.f, 1.15f, 0.f)));
		b.append(blob(0.38f, 0.2f, 0.9f, Atlas::leaves, 71u), at(foot + glm::vec3(0.12f, 1.6f, -0.05f)));
	}
	// Flowers: a stem and a head.
	Rng rng(90);
	const Region* heads[] = {&Atlas::petalsPink, &Atlas::petalsWhite, &Atlas::petalsYellow};
	for (int i = 0; i < 9; i++) {
		const float a = rng.range(0.f, 2.f * pi), d = rng.range(1.15f, islandRadius(a) - 0.25f);
		const glm::vec3 foot{d * std::cos(a), 0.f, -d * std::sin(a)};
		b.append(prism(3, 0.02f, 0.02f, 0.22f, Atlas::stem, Atlas::stem), at(foot));
		b.append(blob(0.09f, 0.1f, 0.7f, *heads[i % 3], 100u + i, false), at(foot + glm::vec3(0.f, 0.24f, 0.f)));
	}
	return b;
}

ObjBuilder pot() {
	ObjBuilder b;
	constexpr int segments = 14;
	auto radius = [](float r) { return [r](float) { return r * potScale; }; };
	const auto foot = ring(segments, 0.f, radius(0.4f));
	const auto shoulder = ring(segments, 0.8f * potScale, radius(0.53f));
	const auto rimLow = ring(segments, 0.8f * potScale, radius(0.61f));
	const auto rimHigh = ring(segments, 1.02f * potScale, radius(0.63f));
	const auto lipInner = ring(segments, 1.02f * potScale, radius(0.52f));
	const auto soilEdge = ring(segments, soilHeight, radius(0.5f));
	band(b, foot, shoulder, Atlas::potBody, 1.f, 0.f, true);
	// The underside of the rim, then its face, its top and the wall down to the soil.
	band(b, shoulder, rimLow, Atlas::potRim, 1.f, 0.8f, true);
	band(b, rimLow, rimHigh, Atlas::potRim, 1.f, 0.25f, true);
	band(b, rimHigh, lipInner, Atlas::potRim, 0.2f, 0.f, true);
	band(b, lipInner, soilEdge, Atlas::potInside, 0.f, 1.f, true);
	cap(b, soilEdge, {0.f, soilHeight, 0.f}, Atlas::potSoil, soilRadius, true);
	cap(b, foot, {0.f, 0.f, 0.f}, Atlas::potInside, 0.4f * potScale, false);
	return b;
}

ObjBuilder grass() {
	// Each blade is a thin three-sided spike. Its texture coordinates run from row 0.74 (foot) to
	// 0.98 (tip) of the grass picture; the scene's offset slides that window up to 0.5 rows higher.
	ObjBuilder b;
	Rng rng(7);
	constexpr int blades = 40;
	for (int i = 0; i < blades; i++) {
		// Spread evenly over the soil (golden angle), leaning outwards.
		const float a = i * 2.39996f;
		const float spread = soilRadius - 0.06f;
		const float d = spread * std::sqrt((i + 0.5f) / blades);
		const glm::vec3 foot{d * std::cos(a), soilHeight, -d * std::sin(a)};
		const float height = potScale * rng.range(0.5f, 0.95f) * (1.f - 0.35f * d / spread);
		const float lean = potScale * (0.08f + 0.4f * d / potScale + rng.range(0.f, 0.1f));
		const glm::vec3 tip = foot + glm::vec3(lean * std::cos(a) + rng.range(-0.05f, 0.05f), height,
		                                       -lean * std::sin(a) + rng.range(-0.05f, 0.05f));
		const float width = potScale * rng.range(0.045f, 0.065f);
		const float turn = rng.range(0.f, 2.f * pi);
		glm::vec3 base[3];
		for (int k = 0; k < 3; k++) {
			const float t = turn + k * 2.f * pi / 3.f;
			base[k] = foot + glm::vec3(width * std::cos(t), 0.f, -width * std::sin(t));
		}
		for (int k = 0; k < 3; k++) {
			const float u0 = (k * 8 + 1.5f) / 24.f, u1 = (k * 8 + 6.5f) / 24.f;
			b.triangle(base[k], base[(k + 1) % 3], tip, {u0, 0.74f}, {u1, 0.74f}, {(u0 + u1) / 2.f, 0.98f});
		}
	}
	return b;
}

ObjBuilder clouds() {
	// Far enough to hold the debug camera's spot, close enough for the playing camera's far plane.
	constexpr float radius = 40.f;
	constexpr int around = 16, rows = 10;
	constexpr float repeats = 3.f;
	ObjBuilder b;
	auto corner = [&](int column, int row) {
		const float lat = pi / 2.f - pi * row / rows;
		const float lon = 2.f * pi * column / around;
		const glm::vec3 direction{std::cos(lat) * std::cos(lon), std::sin(lat), -std::cos(lat) * std::sin(lon)};
		// Inside the sphere: the normals point inwards. The top and bottom rows stay clear of the
		// picture's edge rows, which the repeating texture would wrap into.
		const float v = 0.01f + 0.98f * static_cast<float>(row) / rows;
		return ObjBuilder::Corner{direction * radius, {repeats * column / around, v}, -direction};
	};
	for (int row = 0; row < rows; row++) {
		for (int column = 0; column < around; column++) {
			const auto a = corner(column, row), b1 = corner(column + 1, row);
			const auto c = corner(column + 1, row + 1), d = corner(column, row + 1);
			// Counter-clockwise seen from the centre.
			if (row != 0) {
				b.smoothTriangle(a, b1, d);
			}
			if (row != rows - 1) {
				b.smoothTriangle(b1, c, d);
			}
		}
	}
	return b;
}

ObjBuilder can() {
	ObjBuilder b;
	constexpr int segments = 10;
	constexpr float r = 0.22f, half = 0.17f;
	const auto bottom = ring(segments, -half, [](float) { return r; });
	const auto top = ring(segments, half, [](float) { return r; });
	band(b, bottom, top, Atlas::canBody, 1.f, 0.f, true);
	cap(b, top, {0.f, half, 0.f}, Atlas::canTop, r, true);
	cap(b, bottom, {0.f, -half, 0.f}, Atlas::canSpout, r, false);
	// The spout: a tapering square tube from the lower front of the body, up and out.
	const glm::vec3 from{0.16f, -0.07f, 0.f}, to{0.55f, 0.2f, 0.f};
	const glm::vec3 along = glm::normalize(to - from);
	const glm::vec3 side{0.f, 0.f, 1.f};
	const glm::vec3 up = glm::cross(side, along);
	auto square = [&](glm::vec3 c, float h) {
		return std::vector<glm::vec3>{c + (side + up) * h, c + (-side + up) * h, c + (-side - up) * h,
		                              c + (side - up) * h};
	};
	const auto s0 = square(from, 0.035f), s1 = square(to, 0.02f);
	for (size_t i = 0; i < 4; i++) {
		const size_t j = (i + 1) % 4;
		b.quad(s0[i], s1[i], s1[j], s0[j], Atlas::canSpout.at(0, 0), Atlas::canSpout.at(1, 0), Atlas::canSpout.at(1, 1),
		       Atlas::canSpout.at(0, 1));
	}
	// The rose at the spout's end.
	glm::mat4 rose = glm::translate(glm::mat4(1.f), to);
	rose = rose * glm::mat4(glm::mat3(side, along, up)) * glm::translate(glm::mat4(1.f), glm::vec3(0.f, -0.01f, 0.f));
	b.append(prism(6, 0.03f, 0.06f, 0.05f, Atlas::canSpout, Atlas::canTop), rose);
	// The handle: an arch over the top from back to front.
	const glm::vec3 handle[] = {
	    {-0.19f, half - 0.02f, 0.f}, {-0.15f, 0.33f, 0.f}, {0.05f, 0.33f, 0.f}, {0.1f, half - 0.02f, 0.f}};
	for (int i = 0; i < 3; i++) {
		const glm::vec3 p = handle[i], q = handle[i + 1];
		const glm::vec3 dir = glm::normalize(q - p);
		const glm::vec3 n = glm::cross(side, dir);
		const float w = 0.025f;
		const glm::vec3 c[4] = {p + (side + n) * w, p + (-side + n) * w, p + (-side - n) * w, p + (side - n) * w};
		const glm::vec3 e[4] = {q + (side + n) * w, q + (-side + n) * w, q + (-side - n) * w, q + (side - n) * w};
		for (int k = 0; k < 4; k++) {
			const int l = (k + 1) % 4;
			b.quad(c[k], e[k], e[l], c[l], Atlas::canSpout.at(0, 0), Atlas::canSpout.at(1, 0), Atlas::canSpout.at(1, 1),
			       Atlas::canSpout.at(0, 1));
		}
	}
	return b;
}

ObjBuilder logo() {
	// Texture coordinates span the whole picture, whatever picture the logo is drawn with.
	ObjBuilder b;
	constexpr int sides = 6;
	const Region whole{0, 0, 64, 64, 64};
	const auto belt = ring(sides, 0.3f, [](float) { return 0.45f; });
	const glm::vec3 apex{0.f, 1.f, 0.f}, foot{0.f, -1.f, 0.f};
	for (int i = 0; i < sides; i++) {
		const int j = (i + 1) % sides;
		const float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
		b.triangle(belt[static_cast<size_t>(i)], belt[static_cast<size_t>(j)], apex, whole.at(u0, 0.35f),
		           whole.at(u1, 0.35f), whole.at((u0 + u1) / 2, 0.f));
		b.triangle(belt[static_cast<size_t>(j)], belt[static_cast<size_t>(i)], foot, whole.at(u1, 0.35f),
		           whole.at(u0, 0.35f), whole.at((u0 + u1) / 2, 1.f));
	}
	// The ring: a thin torus, tilted towards the viewer.
	constexpr int around = 20, tube = 4;
	constexpr float big = 1.f, small = 0.06f;
	const glm::mat4 tilt = glm::rotate(glm::mat4(1.f), glm::radians(20.f), glm::vec3(1, 0, 0));
	auto point = [&](int i, int k) {
		const float a = 2.f * pi * i / around, t = 2.f * pi * k / tube;
		const glm::vec3 centre{big * std::cos(a), 0.f, -big * std::sin(a)};
		const glm::vec3 out = glm::normalize(centre);
		return glm::vec3(tilt *
		                 glm::vec4(centre + (out * std::cos(t) + glm::vec3(0, 1, 0) * std::sin(t)) * small, 1.f));
	};
	for (int i = 0; i < around; i++) {
		for (int k = 0; k < tube; k++) {
			const float u0 = static_cast<float>(i) / around, u1 = static_cast<float>(i + 1) / around;
			const float v0 = static_cast<float>(k) / tube, v1 = static_cast<float>(k + 1) / tube;
			b.quad(point(i, k), point(i + 1, k), point(i + 1, k + 1), point(i, k + 1), whole.at(u0, v0),
			       whole.at(u1, v0), whole.at(u1, v1), whole.at(u0, v1));
		}
	}
	return b;
}

} // namespace Meshes
