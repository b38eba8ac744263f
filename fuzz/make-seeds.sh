#!/usr/bin/env bash
# Makes the binary seed corpora of the image, sound and font harnesses from pictures, tones and
# glyphs drawn here (ImageMagick and SoX, both installed by scripts/install-deps.sh, and fontTools,
# Debian's python3-fonttools, which only this script needs). The files are committed; run this
# again only to change them, naming the corpora to remake. The text seeds are written by hand.
# Usage: fuzz/make-seeds.sh [images] [sounds] [fonts]   (all three when none is named)
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert

images() {
images=corpus/ImageFuzz
rm -rf "$images" && mkdir -p "$images"
# A 7 x 5 picture with a gradient and an alpha ramp: odd sizes, every channel different.
$convert -size 7x5 gradient:'#c83c5a-#1e8cf0' \( -size 7x5 gradient:white-'#40404080' \) \
  -alpha off -compose CopyOpacity -composite -depth 8 /tmp/vesk-seed.png
$convert /tmp/vesk-seed.png -define png:color-type=6 "$images/rgba.png"
$convert /tmp/vesk-seed.png -alpha off -define png:color-type=2 "$images/rgb.png"
$convert /tmp/vesk-seed.png -alpha off -colorspace gray -define png:color-type=0 "$images/grey.png"
$convert /tmp/vesk-seed.png -colorspace gray -define png:color-type=4 "$images/grey-alpha.png"
$convert /tmp/vesk-seed.png -alpha off -colors 4 -define png:color-type=3 "$images/palette.png"
$convert /tmp/vesk-seed.png -depth 16 -define png:bit-depth=16 "$images/sixteen-bit.png"
$convert /tmp/vesk-seed.png -interlace PNG "$images/interlaced.png"
$convert /tmp/vesk-seed.png -alpha off -quality 80 "$images/baseline.jpg"
$convert /tmp/vesk-seed.png -alpha off -interlace JPEG -quality 80 "$images/progressive.jpg"
$convert /tmp/vesk-seed.png -alpha off "$images/picture.bmp"
$convert /tmp/vesk-seed.png "$images/alpha.bmp"
$convert /tmp/vesk-seed.png "$images/picture.tga"
$convert /tmp/vesk-seed.png -compress RLE "$images/rle.tga"
$convert /tmp/vesk-seed.png "$images/picture.gif"
$convert /tmp/vesk-seed.png "$images/picture.psd"
$convert /tmp/vesk-seed.png "$images/picture.hdr"
$convert /tmp/vesk-seed.png -alpha off "$images/picture.ppm"
$convert /tmp/vesk-seed.png -alpha off -colorspace gray "$images/picture.pgm"
rm -f /tmp/vesk-seed.png
}

sounds() {
sounds=corpus/SoundFuzz
rm -rf "$sounds" && mkdir -p "$sounds"
# A fifth of a second or less of a tone, in the containers and encodings libsndfile reads:
# tone <file> <seconds> [sox output options...]
tone() {
  local file=$1 seconds=$2
  shift 2
  sox -n -r 8000 "$@" "$file" synth "$seconds" sine 441 fade 0 0 0.01
}
tone "$sounds/mono-16.wav" 0.05 -c 1 -b 16
tone "$sounds/stereo-8.wav" 0.02 -c 2 -b 8
tone "$sounds/float.wav" 0.02 -c 1 -e floating-point -b 32
tone "$sounds/adpcm.wav" 0.05 -c 1 -e ima-adpcm
tone "$sounds/mono.flac" 0.1 -c 1 -b 16
tone "$sounds/stereo.flac" 0.05 -c 2
tone "$sounds/mono.ogg" 0.2 -c 1
tone "$sounds/mono.aiff" 0.02 -c 1 -b 16
tone "$sounds/mono.au" 0.02 -c 1 -b 16
}

fonts() {
fonts=corpus/FontFuzz
rm -rf "$fonts" && mkdir -p "$fonts"
# Fonts of three glyphs drawn here (a square for .notdef, a triangle for "A", a bar for "B"), with
# fontTools (Debian's python3-fonttools): TrueType and CFF outlines, and TrueType wrapped as WOFF.
/usr/bin/python3 - "$fonts" <<'PYTHON'
import sys
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

outlines = {
    ".notdef": [(50, 0), (450, 0), (450, 700), (50, 700)],
    "A": [(0, 0), (500, 0), (250, 700)],
    "B": [(100, 0), (400, 0), (400, 700), (100, 700)],
}
order = [".notdef", "A", "B"]

def draw(pen, points):
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()

def build(cff):
    builder = FontBuilder(1000, isTTF=not cff)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({ord("A"): "A", ord("B"): "B"})
    if cff:
        charStrings = {}
        for name in order:
            pen = T2CharStringPen(500, None)
            draw(pen, outlines[name])
            charStrings[name] = pen.getCharString()
        builder.setupCFF("VeskSeed", {"FullName": "Vesk Seed"}, charStrings, {})
    else:
        glyphs = {}
        for name in order:
            pen = TTGlyphPen(None)
            draw(pen, outlines[name])
            glyphs[name] = pen.glyph()
        builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({name: (500, 0) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": "Vesk Seed", "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    return builder.font

folder = sys.argv[1]
build(False).save(folder + "/glyphs.ttf")
build(True).save(folder + "/glyphs.otf")
woff = build(False)
woff.flavor = "woff"
woff.save(folder + "/glyphs.woff")
PYTHON
# The same two letters as a bitmap font in BDF, FreeType's text format.
cat >"$fonts/glyphs.bdf" <<'BDF'
STARTFONT 2.1
FONT -vesk-seed-medium-r-normal--8-80-75-75-c-60-iso10646-1
SIZE 8 75 75
FONTBOUNDINGBOX 6 8 0 -1
STARTPROPERTIES 2
FONT_ASCENT 7
FONT_DESCENT 1
ENDPROPERTIES
CHARS 2
STARTCHAR A
ENCODING 65
SWIDTH 750 0
DWIDTH 6 0
BBX 5 7 0 0
BITMAP
20
50
88
88
F8
88
88
ENDCHAR
STARTCHAR B
ENCODING 66
SWIDTH 750 0
DWIDTH 6 0
BBX 5 7 0 0
BITMAP
F0
88
88
F0
88
88
F0
ENDCHAR
ENDFONT
BDF
# The harness also reads each input as the size of a font entry.
printf '24px' >"$fonts/size-pixels.txt"
printf '50%%' >"$fonts/size-percent.txt"
printf ' 12.5PT' >"$fonts/size-points.txt"
printf '1e39px' >"$fonts/size-past-float.txt"
}

corpora=("$@")
[ ${#corpora[@]} -eq 0 ] && corpora=(images sounds fonts)
for corpus in "${corpora[@]}"; do
  case "$corpus" in
    images | sounds | fonts) "$corpus" ;;
    *) echo "usage: $0 [images] [sounds] [fonts]" >&2; exit 2 ;;
  esac
done
