#include "render/ImageFileGuard.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>

std::string ImageFileGuard::check(std::vector<unsigned char>& bytes) {
	const std::string png = mendPng(bytes);
	if (!png.empty()) {
		return png;
	}
	const std::string jpeg = jpegProblem(bytes);
	if (!jpeg.empty()) {
		return jpeg;
	}
	if (!pnmNumbersFit(bytes)) {
		return "a number in the header of the PGM or PPM is too large";
	}
	return std::string();
}

namespace {

uint32_t bigEndian32(const unsigned char* bytes) {
	return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
	       static_cast<uint32_t>(bytes[2]) << 8 | static_cast<uint32_t>(bytes[3]);
}

} // namespace

// The decoder copies each IDAT chunk into a buffer that it allocates at the first non-empty one, so
// an empty first IDAT makes it copy nothing from a null pointer; empty chunks carry no data. It
// also grows that buffer to a chunk's stated length before reading it, so a file cut inside a chunk
// that states gigabytes has it take them first, only to fail for want of data.
std::string ImageFileGuard::mendPng(std::vector<unsigned char>& bytes) {
	static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
	if (bytes.size() < sizeof signature || std::memcmp(bytes.data(), signature, sizeof signature) != 0) {
		return std::string();
	}
	// A chunk: a 4-byte length, a 4-byte type, the data and a 4-byte check sum. The decoder stops
	// at IEND, and so does the walk; past the end of the file it reads zeros, so a chunk needs only
	// its length and type to be read, and a check sum may be cut off.
	std::vector<std::pair<size_t, size_t>> emptyDataChunks; // where, and how many bytes
	size_t at = sizeof signature;
	while (bytes.size() - at >= 8 && std::memcmp(&bytes[at + 4], "IEND", 4) != 0) {
		const size_t length = bigEndian32(&bytes[at]);
		const bool data = std::memcmp(&bytes[at + 4], "IDAT", 4) == 0;
		if (length > bytes.size() - at - 8) {
			if (data) {
				return "a data chunk of the PNG runs past the end of the file";
			}
			break;
		}
		const size_t size = std::min(12 + length, bytes.size() - at);
		if (length == 0 && data) {
			emptyDataChunks.emplace_back(at, size);
		}
		at += size;
	}
	// Back to front, so that the offsets still ahead stay valid.
	for (auto chunk = emptyDataChunks.rbegin(); chunk != emptyDataChunks.rend(); ++chunk) {
		const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(chunk->first);
		bytes.erase(first, first + static_cast<std::ptrdiff_t>(chunk->second));
	}
	return std::string();
}

// The decoder builds a Huffman table without checking that it holds at most the 256 codes its
// arrays have room for, and decodes a scan with whatever tables it names, defined or not (an
// undefined one is uninitialised memory, which it indexes with or multiplies by). The markers are
// walked as the decoder walks them. Where the walk cannot tell what the decoder does (after a
// scan, or between segments), it goes on rather than stopping, so that no table or scan the
// decoder reaches is missed; where it sees more than the decoder, the decoder has refused the file
// before.
std::string ImageFileGuard::jpegProblem(const std::vector<unsigned char>& bytes) {
	constexpr unsigned none = 0xff;
	size_t at = 0;
	// Past the end the decoder reads zeros.
	const auto get8 = [&]() -> unsigned { return at < bytes.size() ? bytes[at++] : 0u; };
	const auto get16 = [&]() -> unsigned {
		const unsigned high = get8();
		return high << 8 | get8();
	};
	const auto skip = [&](size_t count) { at += std::min(count, bytes.size() - at); };
	// 0xff, any number of 0xff fill bytes, then the marker's code; none when no 0xff comes first.
	const auto marker = [&]() -> unsigned {
		if (get8() != 0xff) {
			return none;
		}
		unsigned code;
		do {
			code = get8();
		} while (code == 0xff);
		return code;
	};
	const std::string fine;
	if (marker() != 0xd8) {
		return fine; // not a JPEG to the decoder
	}
	bool defined[2][4] = {}; // Huffman tables: [DC or AC][table]
	bool quantizationDefined[4] = {};
	// The frame's components: their identifiers and quantization tables.
	std::vector<std::pair<unsigned, unsigned>> components;
	bool frame = false;
	bool progressive = false;
	for (unsigned m = marker();;) {
		if (m == none) {
			// Bytes between segments: the decoder scans on for the next marker, or refuses the file.
			if (at >= bytes.size()) {
				return fine;
			}
			m = marker();
			continue;
		}
		if (m == 0xc4) { // Huffman tables
			int length = static_cast<int>(get16()) - 2;
			while (length > 0) {
				const unsigned kind = get8();
				if ((kind >> 4) > 1 || (kind & 15) > 3) {
					return fine; // refused
				}
				unsigned codes = 0;
				for (int i = 0; i < 16; ++i) {
					codes += get8();
				}
				if (codes > 256) {
					return "a Huffman table of the JPEG holds more than 256 codes";
				}
				defined[kind >> 4][kind & 15] = true;
				skip(codes);
				length -= 17 + static_cast<int>(codes);
			}
			if (length != 0) {
				return fine; // refused
			}
			m = marker();
			continue;
		}
		if (m == 0xd9 && progressive) {
			// At the end a progressive picture is dequantized whole, every component with its table.
			for (const auto& component : components) {
				if (component.second > 3 || !quantizationDefined[component.second]) {
					return "a component of the JPEG uses a quantization table that is not defined";
				}
			}
		}
		const bool segment = m == 0xda || m == 0xdb || m == 0xdc || m == 0xdd || m == 0xfe ||
		                     (m >= 0xc0 && m <= 0xc2) || (m >= 0xe0 && m <= 0xef);
		if (!segment || (m == 0xda && !frame)) {
			return fine; // the end of the picture, or a marker the decoder refuses here
		}
		// A segment of its stated length: the decoder reads exactly that much of each it accepts.
		const unsigned length = get16();
		if (length < 2) {
			return fine; // refused
		}
		if (m == 0xdb) {
			// Quantization tables of 64 values of one or two bytes each.
			int left = static_cast<int>(length) - 2;
			while (left > 0) {
				const unsigned kind = get8();
				if ((kind >> 4) > 1 || (kind & 15) > 3) {
					return fine; // refused
				}
				quantizationDefined[kind & 15] = true;
				const int size = (kind >> 4) != 0 ? 128 : 64;
				skip(static_cast<size_t>(size));
				left -= size + 1;
			}
			if (left != 0) {
				return fine; // refused
			}
			m = marker();
			continue;
		}
		if (m >= 0xc0 && m <= 0xc2) {
			// The frame: precision, height, width, then identifier, sampling and table of each component.
			frame = true;
			progressive = m == 0xc2;
			skip(5);
			const unsigned count = get8();
			if (length != 8 + 3 * count) {
				return fine; // refused
			}
			components.clear();
			for (unsigned i = 0; i < count; ++i) {
				const unsigned id = get8();
				get8();
				components.emplace_back(id, get8());
			}
			m = marker();
			continue;
		}
		if (m != 0xda) {
			skip(length - 2);
			m = marker();
			continue;
		}
		// A scan: the tables it decodes with. A progressive scan of the first coefficient uses only
		// the DC table, and only in its first pass; one of the others only the AC table.
		const unsigned count = get8();
		if (count < 1 || count > 4 || length != 6 + 2 * count) {
			return fine; // refused
		}
		std::pair<unsigned, unsigned> tables[4];
		for (unsigned i = 0; i < count; ++i) {
			const unsigned id = get8();
			const unsigned selectors = get8();
			tables[i] = {selectors >> 4, selectors & 15};
			const auto component = std::find_if(components.begin(), components.end(),
			                                    [id](const std::pair<unsigned, unsigned>& c) { return c.first == id; });
			if (component == components.end() || component->second > 3) {
				return fine; // refused
			}
			// The decoder multiplies by an undefined table's uninitialised memory.
			if (!quantizationDefined[component->second]) {
				return "a scan of the JPEG uses a quantization table that is not defined";
			}
		}
		const unsigned spectralStart = get8();
		get8();
		const unsigned approximationHigh = get8() >> 4;
		const bool usesDc = !progressive || (spectralStart == 0 && approximationHigh == 0);
		const bool usesAc = !progressive || spectralStart != 0;
		for (unsigned i = 0; i < count; ++i) {
			if (tables[i].first > 3 || tables[i].second > 3) {
				return fine; // refused
			}
			if ((usesDc && !defined[0][tables[i].first]) || (usesAc && !defined[1][tables[i].second])) {
				return "a scan of the JPEG uses a Huffman table that is not defined";
			}
		}
		// Coded data follows, up to the first marker in it: 0xff 0x00 stands for a data byte and
		// 0xff 0xd0 to 0xd7 for a restart, and neither ends it.
		m = none;
		while (m == none && at < bytes.size()) {
			if (get8() != 0xff) {
				continue;
			}
			unsigned code;
			do {
				code = get8();
			} while (code == 0xff);
			if (code != 0 && (code < 0xd0 || code > 0xd7)) {
				m = code;
			}
		}
	}
}

// The decoder reads the numbers of the header into an int without a bound, so a long one overflows
// it (undefined behaviour).
bool ImageFileGuard::pnmNumbersFit(const std::vector<unsigned char>& bytes) {
	if (bytes.size() < 2 || bytes[0] != 'P' || (bytes[1] != '5' && bytes[1] != '6')) {
		return true;
	}
	const auto isSpace = [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
	size_t at = 2;
	// Width, height and largest value, each after blanks and comment lines.
	for (int number = 0; number < 3; ++number) {
		for (;;) {
			while (at < bytes.size() && isSpace(bytes[at])) {
				++at;
			}
			if (at >= bytes.size() || bytes[at] != '#') {
				break;
			}
			while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') {
				++at;
			}
		}
		long long value = 0;
		for (; at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9'; ++at) {
			value = value * 10 + (bytes[at] - '0');
			if (value > INT_MAX) {
				return false;
			}
		}
	}
	return true;
}
