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

Bytes statedLength(Bytes png, size_t chunk, uint32_t length) {
	put32(png, chunk, length);
	return png;
}

Bytes cutAt(const Bytes& bytes, size_t size) {
	return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes toBytes(const std::string& text) {
	return Bytes(text.begin(), text.end());
}

Bytes replacedAt(Bytes bytes, size_t at, unsigned char value) {
	bytes.at(at) = value;
	return bytes;
}

// A JPEG segment: its marker code, its length and its content.
Bytes jpegSegment(unsigned char code, const Bytes& content) {
	const size_t length = content.size() + 2;
	Bytes segment = {0xff, code, static_cast<unsigned char>(length >> 8), static_cast<unsigned char>(length)};
	segment.insert(segment.end(), content.begin(), content.end());
	return segment;
}

// One Huffman table of a DHT segment: its kind (class << 4 | index), then codes of 15 and 16 bits.
Bytes huffmanTable(unsigned char kind, unsigned char codes15, unsigned char codes16) {
	Bytes table(17, 0);
	table[0] = kind;
	table[15] = codes15;
	table[16] = codes16;
	table.insert(table.end(), static_cast<size_t>(codes15) + codes16, 0x42);
	return table;
}

Bytes joined(Bytes first, const Bytes& second) {
	first.insert(first.end(), second.begin(), second.end());
	return first;
}

Bytes sourceFile(const std::string& path) {
	const char* source = std::getenv("VESK_TEST_SOURCE_DIR");
	return fixtures::readBytes(std::string(source != nullptr ? source : "..") + "/" + path);
}

// A file the decoder used to stumble over, and what becomes of it: either the problem reported,
// or the same picture as the reference file gives.
struct Stumble {
	const char* name;
	Bytes file;
	const char* problem;
	Bytes reference;
};

// Decodes in a child process and ends it: with 0 when the outcome is the expected one.
[[noreturn]] void decodeInThisProcess(const Stumble& s) {
	Decoded decoded(s.file, 0);
	EXPECT_EQ(decoded.problem, s.problem);
	if (s.problem[0] == '\0') {
		Decoded reference(s.reference, 0);
		EXPECT_EQ(reference.problem, "");
		EXPECT_GT(reference.width, 0);
		EXPECT_EQ(decoded.width, reference.width);
		EXPECT_EQ(decoded.height, reference.height);
		EXPECT_EQ(decoded.channels, reference.channels);
		EXPECT_EQ(decoded.bytes(), reference.bytes());
	} else {
		EXPECT_EQ(decoded.pixels, nullptr);
	}
	std::exit(testing::Test::HasFailure() ? 1 : 0);
}

} // namespace

// Legal files on which the decoder itself would go wrong are mended, and files on which it would
// read or write outside its memory, or overflow an int, are refused before it sees them. Each case
// runs in its own process: every one of them used to stop the sanitizer build or corrupt memory.
TEST(TextureDecodeDeathTest, FilesTheDecoderStumblesOverAreMendedOrRefused) {
	// Empty IDAT chunks are legal and carry nothing; an empty first one made the decoder copy
	// nothing from a null pointer.
	const Bytes png = pngBytes(5, 3, 3);
	const size_t firstData = chunkOffset(png, "IDAT");
	const size_t pngEnd = chunkOffset(png, "IEND");
	ASSERT_LT(firstData, pngEnd);
	const char* const pngTooShort = "could not be decoded: a data chunk of the PNG runs past the end of the file";

	// A baseline JPEG: its scan starts at 593, decodes its first component with the tables of
	// selector byte 599 (DC 0, AC 0), and the picture ends at 615.
	const Bytes jpeg = toBytes(fixtures::colourJpeg());
	ASSERT_EQ(jpeg.size(), 617u);
	ASSERT_EQ(jpeg[594], 0xda);
	ASSERT_EQ(jpeg[599], 0x00);
	const size_t jpegEnd = 615;
	const Bytes largeTable = jpegSegment(0xc4, huffmanTable(0x00, 2, 255));
	// A progressive JPEG: its first scan, of the DC coefficients, names AC tables that are defined
	// only later; its second scan (at 263) decodes its component with AC table 0 (byte 269).
	const Bytes progressive = sourceFile("fuzz/corpus/ImageFuzz/progressive.jpg");
	ASSERT_EQ(progressive.size(), 536u);
	ASSERT_EQ(progressive[264], 0xda);
	ASSERT_EQ(progressive[269], 0x00);

	const char* const tooManyCodes = "could not be decoded: a Huffman table of the JPEG holds more than 256 codes";
	const char* const undefinedTable =
	    "could not be decoded: a scan of the JPEG uses a Huffman table that is not defined";
	const char* const undefinedQuantization =
	    "could not be decoded: a scan of the JPEG uses a quantization table that is not defined";
	// The progressive picture's third component, with a quantization table never defined and
	// named by no scan (its four scans name the second component twice instead).
	Bytes unscanned = replacedAt(progressive, 176, 2);
	for (size_t id : {232, 305, 427, 461}) {
		ASSERT_EQ(unscanned[id], 3) << id;
		unscanned[id] = 2;
	}
	const char* const longNumber = "could not be decoded: a number in the header of the PGM or PPM is too large";
	const Stumble cases[] = {
	    {"empty first IDAT", insertedAt(png, firstData, emptyDataChunk), "", png},
	    {"three empty IDATs first",
	     insertedAt(insertedAt(insertedAt(png, firstData, emptyDataChunk), firstData, emptyDataChunk), firstData,
	                emptyDataChunk),
	     "", png},
	    {"empty IDAT after the data", insertedAt(png, pngEnd, emptyDataChunk), "", png},
	    // The decoder takes the memory an IDAT chunk states before it finds the file too short.
	    {"an IDAT stating 2 GB", statedLength(png, firstData, 0x80000000u), pngTooShort, {}},
	    {"an IDAT running one byte past the end",
	     statedLength(png, firstData, uint32_t(png.size() - firstData - 8) + 1),
	     pngTooShort,
	     {}},
	    {"what looks like a cut IDAT after the end", joined(png, {0, 0, 1, 0, 'I', 'D', 'A', 'T'}), "", png},
	    // Past the end the decoder reads zeros: a chunk whose check sum is cut off is still read.
	    {"an IDAT stating 2 GB, its check sum cut off", cutAt(statedLength(png, firstData, 0x80000000u), firstData + 11),
	     pngTooShort,
	     {}},
	    // Once it is dropped the file ends, and the decoder reads a chunk of type 0: its reason begins
	    // with that type, a zero byte, and so reads as empty.
	    {"an empty first IDAT, its check sum cut off", joined(cutAt(png, firstData), {0, 0, 0, 0, 'I', 'D', 'A', 'T'}),
	     "could not be decoded: unknown reason",
	     {}},

	    {"a table of 257 codes before the frame", insertedAt(jpeg, 20, largeTable), tooManyCodes, {}},
	    {"a table of 256 codes", insertedAt(jpeg, 20, jpegSegment(0xc4, huffmanTable(0x00, 1, 255))), "", jpeg},
	    {"a good table, then one of 257 codes in one segment",
	     insertedAt(jpeg, 20, jpegSegment(0xc4, joined(huffmanTable(0x02, 1, 0), huffmanTable(0x13, 2, 255)))),
	     tooManyCodes,
	     {}},
	    {"a table of 257 codes after the scan", insertedAt(jpeg, jpegEnd, largeTable), tooManyCodes, {}},
	    {"the bytes of such a table inside a comment", insertedAt(jpeg, 20, jpegSegment(0xfe, largeTable)), "", jpeg},
	    {"a scan decoding with an AC table never defined", replacedAt(jpeg, 599, 0x02), undefinedTable, {}},
	    {"a scan decoding with a DC table never defined", replacedAt(jpeg, 599, 0x30), undefinedTable, {}},
	    {"a progressive DC scan naming AC tables defined later", progressive, "", progressive},
	    {"a progressive AC scan with a table never defined", replacedAt(progressive, 269, 0x03), undefinedTable, {}},
	    // The frame gives each component its quantization table, at 166 for the first one.
	    {"a scan of a component whose quantization table is never defined",
	     replacedAt(jpeg, 166, 2),
	     undefinedQuantization,
	     {}},
	    {"a progressive component never scanned, its quantization table never defined",
	     unscanned,
	     "could not be decoded: a component of the JPEG uses a quantization table that is not defined",
	     {}},

	    {"a PGM width past an int", toBytes("P5\n2147483648 1\n255\nx"), longNumber, {}},
	    {"a PPM height past an int after a comment", toBytes("P6 1\n# 1\n99999999999 255\nxyz"), longNumber, {}},
	    {"a PGM width of the largest int", toBytes("P5\n2147483647 1\n255\nx"), "could not be decoded: too large", {}},
	    {"a long number in a comment", toBytes("P5\n# 99999999999\n2 1\n255\nab"), "", toBytes("P5 2 1 255 ab")},
	};
	for (const Stumble& c : cases) {
		SCOPED_TRACE(c.name);
		EXPECT_EXIT(decodeInThisProcess(c), testing::ExitedWithCode(0), "");
	}
}

// Each failure is explained by its own file: the decoder keeps its last reason, and some of its
// failures set none.
TEST(TextureDecode, FailureReasonsBelongToTheFileAtHand) {
	// A deflate block of the reserved type ends the decoder without a reason of its own. (The
	// decoder does not check the chunks' check sums, so they are left 0.)
	const auto chunk = [](const char* type, const Bytes& data) {
		Bytes bytes(8, 0);
		put32(bytes, 0, static_cast<uint32_t>(data.size()));
		std::copy(type, type + 4, bytes.begin() + 4);
		return joined(joined(bytes, data), Bytes(4, 0));
	};
	const Bytes reservedBlock = joined(joined(joined(Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'},
	                                                 chunk("IHDR", {0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0})),
	                                          chunk("IDAT", {0x78, 0x01, 0x07})),
	                                   chunk("IEND", {}));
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
	    {"a reserved deflate block", reservedBlock, "could not be decoded: unknown reason"},
	    {"nothing", Bytes(), "could not be decoded: unknown image type"},
	    {"a reserved deflate block again", reservedBlock, "could not be decoded: unknown reason"},
	    {"only an empty IDAT", onlyEmptyData, "could not be decoded: no IDAT"},
	    // The decoder passes a grey map whose height is not a number as a picture of no rows.
	    {"no rows", Bytes{'P', '5', '\n', '7', '\\', ' ', '5', '\n', '2', '5', '5', '\n', 'd', 'd', 'd'},
	     "could not be decoded: it has no pixels"},
	    {"a good file between", pngBytes(2, 2, 1), ""},
	    {"a reserved deflate block after a good file", reservedBlock, "could not be decoded: unknown reason"},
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

namespace {

// A BMP stored top row first: its header's height is negative.
Bytes topDownBmp(int width, int height) {
	const std::string path = "fixtures/top-down.bmp";
	EXPECT_TRUE(stbi_write_bmp(path.c_str(), width, height, 3, fixtures::patternPixels(width, height, 3).data()));
	Bytes bmp = fixtures::readBytes(path);
	const uint32_t negative = static_cast<uint32_t>(-height);
	for (int i = 0; i < 4; ++i) {
		bmp.at(22 + static_cast<size_t>(i)) = static_cast<unsigned char>(negative >> (8 * i));
	}
	return bmp;
}

} // namespace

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
	    // Its header gives a picture stored top row first a negative height.
	    {"a top-down picture one row too tall", topDownBmp(3, 17), 16,
	     "is 3 x 17 pixels, more than the 16 a side that the graphics driver takes; it is left empty", 0, 0},
	    {"a top-down picture as tall as allowed", topDownBmp(3, 16), 16, "", 3, 16},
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
