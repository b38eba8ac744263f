#!/usr/bin/env bash
# Makes the binary seed corpora of the image and sound harnesses from pictures and tones drawn
# here (ImageMagick and SoX, both installed by scripts/install-deps.sh). The files are committed;
# run this again only to change them. The JSON seeds are written by hand.
set -euo pipefail
cd "$(dirname "$0")"
convert=/usr/bin/convert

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
