#pragma once
// ImageFileGuard: looks at the bytes of an image file before the decoder (stb_image 2.27) does, and
// keeps from it the files on which it would read or write outside its memory or meet undefined
// behaviour, or take gigabytes for a file of a few bytes: an empty first PNG data chunk (dropped:
// the picture stays the same) or one running past the end of the file, a JPEG Huffman table of more
// than 256 codes or a JPEG scan that decodes with a table never defined, and a PGM or PPM header
// number larger than an int. Each check follows the decoder's own reading of the file.
// Depends on nothing.

#include <string>
#include <vector>

class ImageFileGuard {
public:
	// Mends what can be mended in place; returns why the file must not be decoded, or an empty text.
	static std::string check(std::vector<unsigned char>& bytes);

	// Drops the IDAT chunks of a PNG that hold no data (the decoder copies an empty first one from a
	// null pointer); returns why the file must not be decoded (an IDAT chunk running past the end,
	// for which the decoder would first take the memory it states), or an empty text.
	static std::string mendPng(std::vector<unsigned char>& bytes);
	// Why the decoder must not read this JPEG (a Huffman table larger than its arrays, or one used
	// before it is defined), or an empty text.
	static std::string jpegProblem(const std::vector<unsigned char>& bytes);
	// False when a number of a PGM or PPM header is larger than an int holds.
	static bool pnmNumbersFit(const std::vector<unsigned char>& bytes);
};
