// Decoding image files into pixels without a GL context: legal PNGs that the decoder stumbles
// over, failure reasons that belong to the file at hand, and pictures larger than the driver takes.

#include "ImageFixtures.h"
#include "render/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes pngBytes(int width, int height, int channels) {
	const std::string path = "fixtures/decode.png";
	EXPECT_TRUE(fixtures::writePng(path, width, height, channels, fixtures::patternPixels(width, height, channels)));
	return fixtures::readBytes(path);
}

void put32(Bytes& bytes, size_t at, uint32_t value) {
	for (int i = 0; i < 4; ++i) {
		bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
	}
}

uint32_t get32(const Bytes& bytes, size_t at) {
	return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
	       static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// Offset of the first chunk of the type, walking from the signature.
size_t chunkOffset(const Bytes& png, const char* type) {
	size_t at = 8;
	while (at + 8 <= png.size() && std::string(png.begin() + at + 4, png.begin() + at + 8) != type) {
		at += 12 + get32(png, at);
	}
	return at;
}

// An IDAT chunk with no data; its check sum is the CRC-32 of the type alone.
const Bytes emptyDataChunk = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xaf, 0x06, 0x1e};

Bytes insertedAt(Bytes png, size_t at, const Bytes& chunk) {
	png.insert(png.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(), chunk.end());
	return png;
}

struct Decoded {
	unsigned char* pixels = nullptr;
	int width = -1, height = -1, channels = -1;
	std::string problem;

	Decoded(const Bytes& bytes, int maxSide) {
		pixels = Texture::decodeImage(bytes, maxSide, width, height, channels, problem);
	}
	~Decoded() { std::free(pixels); }
	Decoded(const Decoded&) = delete;
	Decoded& operator=(const Decoded&) = delete;

	Bytes bytes() const {
		return pixels == nullptr ? Bytes() : Bytes(pixels, pixels + static_cast<size_t>(width) * height * channels);
	}
};

// Decodes in a child process and ends it: 0 when the picture is the expected one.
[[noreturn]] void decodeInThisProcess(const Bytes& png, int width, int height, int channels) {
	Decoded decoded(png, 0);
	EXPECT_EQ(decoded.problem, "");
	EXPECT_EQ(decoded.width, width);
	EXPECT_EQ(decoded.height, height);
	EXPECT_EQ(decoded.channels, channels);
	EXPECT_EQ(decoded.bytes(), fixtures::patternPixels(width, height, channels));
	std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

// Empty IDAT chunks are legal and carry nothing. An empty first one made the decoder copy nothing
// from a null pointer, which stopped the sanitizer build; each case runs in its own process.
TEST(TextureDecodeDeathTest, EmptyDataChunksDecodeToTheSamePicture) {
	const Bytes png = pngBytes(5, 3, 3);
	const size_t firstData = chunkOffset(png, "IDAT");
	const size_t end = chunkOffset(png, "IEND");
	ASSERT_LT(firstData, end);
	const struct {
		const char* name;
		Bytes file;
	} cases[] = {
	    {"empty first IDAT", insertedAt(png, firstData, emptyDataChunk)},
	    {"three empty IDATs first",
	     insertedAt(insertedAt(insertedAt(png, firstData, emptyDataChunk), firstData, emptyDataChunk), firstData,
	                emptyDataChunk)},
	    {"empty IDAT after the data", insertedAt(png, end, emptyDataChunk)},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EXIT(decodeInThisProcess(c.file, 5, 3, 3), testing::ExitedWithCode(0), "");
	}
}

// Each failure is explained by its own file: the decoder keeps its last reason, and some of its
// failures set none.
TEST(TextureDecode, FailureReasonsBelongToTheFileAtHand) {
	Bytes hugeDataChunk = pngBytes(2, 2, 1);
	// An IDAT length past 2^31 ends the decoder without a reason of its own.
	put32(hugeDataChunk, chunkOffset(hugeDataChunk, "IDAT"), 0x80000000u);
	Bytes onlyEmptyData = pngBytes(2, 2, 1);
	const size_t data = chunkOffset(onlyEmptyData, "IDAT");
	onlyEmptyData.erase(onlyEmptyData.begin() + static_cast<std::ptrdiff_t>(data),
	                    onlyEmptyData.begin() + static_cast<std::ptrdiff_t>(data + 12 + get32(onlyEmptyData, data)));
	onlyEmptyData = insertedAt(onlyEmptyData, data, emptyDataChunk);

	const struct {
		const char* name;
		Bytes file;
		const char* problem;
	} files[] = {
	    {"text", Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
	     "could not be decoded: unknown image type"},
	    {"IDAT length past 2^31", hugeDataChunk, "could not be decoded: unknown reason"},
	    {"nothing", Bytes(), "could not be decoded: unknown image type"},
	    {"IDAT length past 2^31 again", hugeDataChunk, "could not be decoded: unknown reason"},
	    {"only an empty IDAT", onlyEmptyData, "could not be decoded: no IDAT"},
	    {"a good file between", pngBytes(2, 2, 1), ""},
	    {"IDAT length past 2^31 after a good file", hugeDataChunk, "could not be decoded: unknown reason"},
	};
	for (const auto& f : files) {
		SCOPED_TRACE(f.name);
		Decoded decoded(f.file, 0);
		EXPECT_EQ(decoded.problem, f.problem);
		EXPECT_EQ(decoded.pixels == nullptr, f.problem[0] != '\0');
		if (decoded.pixels == nullptr) {
			EXPECT_EQ(decoded.width + decoded.height + decoded.channels, 0);
		}
	}
}

TEST(TextureDecode, PicturesLargerThanTheDriverTakesAreRefused) {
	// A header that promises 20000 x 20000 over a few bytes of data: refused from the header, not
	// decoded into 400 million pixels to find out.
	Bytes promise = pngBytes(4, 4, 1);
	put32(promise, 16, 20000);
	put32(promise, 20, 20000);
	const struct {
		const char* name;
		Bytes file;
		int maxSide;
		const char* problem;
		int width, height;
	} cases[] = {
	    {"as wide as allowed", pngBytes(16, 1, 3), 16, "", 16, 1},
	    {"one column too wide", pngBytes(17, 1, 3), 16,
	     "is 17 x 1 pixels, more than the 16 a side that the graphics driver takes; it is left empty", 0, 0},
	    {"one row too tall", pngBytes(1, 17, 4), 16,
	     "is 1 x 17 pixels, more than the 16 a side that the graphics driver takes; it is left empty", 0, 0},
	    {"no limit known", pngBytes(17, 1, 3), 0, "", 17, 1},
	    {"a large promise", promise, 16384,
	     "is 20000 x 20000 pixels, more than the 16384 a side that the graphics driver takes; it is left empty", 0, 0},
	};
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		Decoded decoded(c.file, c.maxSide);
		EXPECT_EQ(decoded.problem, c.problem);
		EXPECT_EQ(decoded.width, c.width);
		EXPECT_EQ(decoded.height, c.height);
		EXPECT_EQ(decoded.pixels != nullptr, c.width > 0);
	}
}
