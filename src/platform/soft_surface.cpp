// Software surfaces, pictures and text for the Linux backends.
//
// Platform:     any POSIX host; no window system is touched here.
// Limitations:  at most SurfaceLimit surfaces and FontLimit fonts at a time;
//               glyphs are cut to GlyphLimit x GlyphLimit pixels; text is
//               monochrome and laid out in fixed cells (half a cell per byte)
//               as the editor measures it, whatever the face's own advances.
//               Pictures are Windows bitmaps: 1, 4, 8, 16, 24 and 32 bits,
//               uncompressed, with bit fields, or run-length coded (4 and 8
//               bits); at most PictureSideLimit pixels a side and
//               PicturePixelLimit pixels in all.
// Dependencies: FreeType, fontconfig, libpng, iconv (through host.h and here).
//
// Pixels are kept as 0x00RRGGBB (the window system's own 32-bit layout and
// the byte order of a bitmap file), so that presenting a picture and loading
// a true-colour bitmap are plain copies; colours from MakeColour (0x00BBGGRR)
// are turned around once per drawing call. A picture file is checked when it
// is loaded and read and decoded when its pixels are first used; a frame is
// presented by handing its pixels over (SoftHandOver), not by a copy.
//
// Drawing follows the rules of the window system the editor was written for:
// a filled rectangle covers x1..x2-1 x y1..y2-1 and its outermost pixels take
// the current pen; a line leaves out its end point and its pen stays current;
// the transparent stretch copy picks whole pixels and skips black. Every call
// clips to both surfaces, so any coordinates are safe.
#include "soft_surface.h"

#include <errno.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include <iconv.h>
#include <limits.h>
#include <png.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "cp932.h"
#include "host.h"

constexpr int SurfaceLimit = 256;
constexpr int FontLimit = 16;
constexpr int SurfaceSideLimit = 16384;
constexpr int PictureSideLimit = SurfaceSideLimit;
constexpr long long PicturePixelLimit = 1LL << 25;  // 128 MB of pixels; the largest game picture is 4 MB
constexpr long long PictureFileLimit = 1LL << 28;
constexpr int GlyphLimit = 64;        // widest and tallest glyph kept, pixels
constexpr int GlyphCacheSize = 2048;  // direct-mapped, a power of two
constexpr uint32_t White = MakeColour(255, 255, 255);
// Bitmap words are little-endian and are read as host words.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "a little-endian host");

// A face file opened once for every font made from it, each font with a size
// of its own. FreeType reads the file through pread into memory of its own:
// a mapped file would bring in tens of pages around every glyph it reads,
// and a face opened once per font would read its tables once per font.
struct FaceFile {
    int Users;       // fonts made from it; 0 = free
    int Index;       // the face's index in the file
    int Descriptor;  // -1 once FreeType has closed it
    FT_StreamRec Stream;
    FT_Face Face;
    char Path[PATH_MAX];
};

struct PlatformFont {
    int InUse;
    int Generation;  // tells cached glyphs of a released font from its successor
    int Height;      // cell height in pixels
    int Ascent;      // pixels from the top of the cell to the baseline
    FT_Face Face;    // the face of Faces[FaceSlot], shared
    FT_Size Size;    // this font's size of it
    int FaceSlot;
};

struct Glyph {
    int Valid;
    int FontSlot;
    int Generation;
    uint32_t Codepoint;
    int Left;    // offset of the bitmap from the cell's left edge
    int Top;     // offset of the bitmap from the cell's top edge
    int Width;
    int Height;
    uint64_t Rows[GlyphLimit];  // bit x of Rows[y] set: pixel x, y is ink
};

static struct {
    PlatformSurface Surfaces[SurfaceLimit];
    PlatformFont Fonts[FontLimit];
    FaceFile Faces[FontLimit];
    Glyph Glyphs[GlyphCacheSize];
    FT_Library FreeType;
    int FreeTypeReady;
    int FontconfigReady;
    int QuickConfigTried;
    FcConfig* QuickConfig;  // the usual font folders and caches only, or null
    int DecoderReady;
    iconv_t Converter;              // CP932 to UTF-32LE, (iconv_t)-1 when missing
    uint16_t SingleByte[256];       // CP932 single bytes to Unicode, 0 = none
    uint16_t DoubleByte[60][256];   // [lead index][trail byte] to Unicode, 0 = none
    unsigned char RowReady[60];     // DoubleByte rows filled so far
} Soft;

// A colour of MakeColour as a pixel, and back: red and blue change places.
static uint32_t SwapRedBlue(uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF); }

// ---------------------------------------------------------------- CP932 decoding

// The row of a lead byte in the double-byte table, or -1 for any other byte.
static int LeadIndex(unsigned char c) {
    if (!IsCp932LeadByte(c)) return -1;
    return c <= 0x9F ? c - 0x81 : c - 0xE0 + 31;
}

// Prepares decoding: the single bytes at once, and the converter that fills
// a row of double-byte codes the first time text uses its lead byte (each
// code then goes through iconv a single time; drawing is a table look-up).
static void PrepareDecoder() {
    if (Soft.DecoderReady) return;
    Soft.DecoderReady = 1;
    for (int c = 0x20; c < 0x7F; ++c) Soft.SingleByte[c] = (uint16_t)c;
    for (int c = 0xA1; c <= 0xDF; ++c) Soft.SingleByte[c] = (uint16_t)(0xFF61 + (c - 0xA1));
    Soft.Converter = iconv_open("UTF-32LE", "CP932");
}

// The character of a lead byte's row (LeadIndex) and a trail byte; 0 for none.
static uint32_t DoubleByteCharacter(int index, unsigned char trail) {
    if (!Soft.RowReady[index]) {
        Soft.RowReady[index] = 1;
        int lead = index < 31 ? 0x81 + index : 0xE0 + (index - 31);
        for (int t = 0x40; t <= 0xFC && Soft.Converter != (iconv_t)-1; ++t) {
            if (!IsCp932TrailByte((unsigned char)t)) continue;
            char in[2] = {(char)lead, (char)t};
            unsigned char out[8];
            char* inAt = in;
            char* outAt = (char*)out;
            size_t inLeft = 2, outLeft = sizeof out;
            iconv(Soft.Converter, nullptr, nullptr, nullptr, nullptr);
            if (iconv(Soft.Converter, &inAt, &inLeft, &outAt, &outLeft) == (size_t)-1 || inLeft != 0 || outLeft != 4)
                continue;
            uint32_t cp = out[0] | (out[1] << 8) | ((uint32_t)out[2] << 16) | ((uint32_t)out[3] << 24);
            if (cp > 0 && cp <= 0xFFFF) Soft.DoubleByte[index][t] = (uint16_t)cp;
        }
    }
    return Soft.DoubleByte[index][trail];
}

// ---------------------------------------------------------------- surfaces

// Zeroed memory for pixels or file contents. Large blocks are mapped on
// their own and asked for huge pages: the kernel then clears them in large
// pieces instead of taking a fault for every 4 KB page on first touch,
// which is most of what loading the map picture costs.
// Under AddressSanitizer every block comes from the checked heap.
constexpr size_t HugeBlockBytes = (size_t)2 << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t MappedBlockBytes = ~(size_t)0;
#else
constexpr size_t MappedBlockBytes = 2 * HugeBlockBytes;
#endif

// The length of the mapping that holds a large block: whole huge pages.
static size_t MappedLength(size_t bytes) { return (bytes + HugeBlockBytes - 1) / HugeBlockBytes * HugeBlockBytes; }

static void* AllocateBlock(size_t bytes) {
    if (bytes < MappedBlockBytes) return calloc(bytes, 1);
    size_t length = MappedLength(bytes);
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    HostPrepareLargeTable(block, length);
    return block;
}

static void ReleaseBlock(void* block, size_t bytes) {
    if (!block) return;
    if (bytes < MappedBlockBytes) {
        free(block);
        return;
    }
    munmap(block, MappedLength(bytes));
}

static PlatformSurface* NewSurface(int width, int height) {
    if (width <= 0 || height <= 0 || width > SurfaceSideLimit || height > SurfaceSideLimit) return nullptr;
    for (PlatformSurface& s : Soft.Surfaces) {
        if (s.InUse) continue;
        s.Pixels = (uint32_t*)AllocateBlock((size_t)width * (size_t)height * sizeof(uint32_t));
        if (!s.Pixels) return nullptr;
        s.InUse = 1;
        s.Width = width;
        s.Height = height;
        s.Font = nullptr;
        s.TextColour = 0;
        s.TransparentText = 0;
        s.PenColour = 0;
        return &s;
    }
    return nullptr;
}

SurfaceHandle PlatformCreateSurface(int width, int height) { return NewSurface(width, height); }

// ---------------------------------------------------------------- pictures

// The whole of an open file in a new block of *capacity bytes (release it
// with ReleaseBlock), read from its start with one read; *size is the length
// read. Null when it cannot be read.
static unsigned char* ReadWholeFile(FILE* file, size_t* size, size_t* capacity) {
    int fd = fileno(file);
    unsigned char* data = nullptr;
    struct stat info;
    if (fstat(fd, &info) == 0 && info.st_size > 0 && info.st_size <= PictureFileLimit) {
        size_t want = (size_t)info.st_size, got = 0;
        data = (unsigned char*)AllocateBlock(want);
        *capacity = want;
        while (data && got < want) {
            ssize_t n = pread(fd, data + got, want - got, (off_t)got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                ReleaseBlock(data, want);
                data = nullptr;
            }
            if (n <= 0) break;  // a file that shrank meanwhile is as long as what was read
            got += (size_t)n;
        }
        *size = got;
    }
    return data;
}

static uint32_t Little16(const unsigned char* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8; }
static uint32_t Little32(const unsigned char* p) { return Little16(p) | Little16(p + 2) << 16; }
// Bytes B, G, R as a pixel.
static uint32_t PixelFromBgr(const unsigned char* p) { return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16; }

constexpr size_t HeaderBytes = 4096;  // file and info headers (up to 1024 bytes), masks, 256 colours

enum BitmapCompression { CompressionNone = 0, CompressionRle8 = 1, CompressionRle4 = 2, CompressionBitFields = 3 };

// What the headers of a bitmap file say, checked against the file.
struct BitmapLayout {
    int Width, Height, TopDown, Bits, Compression;
    uint32_t Masks[3];  // red, green, blue (16 and 32 bits)
    uint32_t Palette[256];
    size_t PixelOffset;
};

// Reads the headers from the first `size` bytes of a file of fileSize bytes
// (HeaderBytes are enough for any headers and palette). Refuses what cannot be
// decoded and, before anything is allocated, sizes over the limits and
// uncompressed rows that the file cannot hold (run-length coded pixels may
// stop early; the rest stays black).
static int ReadBitmapLayout(const unsigned char* data, size_t size, size_t fileSize, BitmapLayout* b) {
    memset(b, 0, sizeof *b);
    if (size > fileSize) size = fileSize;
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return 0;
    uint32_t headerSize = Little32(data + 14);
    long long width, height;
    uint32_t colours = 0;
    size_t entrySize, paletteAt;
    if (headerSize == 12) {  // the oldest header: 16-bit sizes, 3-byte palette entries
        width = Little16(data + 18);
        height = Little16(data + 20);
        b->Bits = (int)Little16(data + 24);
        b->Compression = CompressionNone;
        entrySize = 3;
        paletteAt = 26;
    } else if (headerSize >= 40 && headerSize <= 1024 && 14 + (size_t)headerSize <= size) {
        width = (int32_t)Little32(data + 18);
        height = (int32_t)Little32(data + 22);
        b->Bits = (int)Little16(data + 28);
        b->Compression = (int)Little32(data + 30);
        colours = Little32(data + 46);
        entrySize = 4;
        paletteAt = 14 + headerSize;
        if (b->Compression == CompressionBitFields) {
            // The masks follow a plain 40-byte header, or are part of a longer one.
            if (headerSize == 40) paletteAt += 12;
            if (54 + 12 > size) return 0;
            for (int i = 0; i < 3; ++i) b->Masks[i] = Little32(data + 54 + 4 * i);
        }
    } else {
        return 0;
    }
    b->TopDown = height < 0;
    if (height < 0) height = -height;
    if (width <= 0 || height <= 0 || width > PictureSideLimit || height > PictureSideLimit ||
        width * height > PicturePixelLimit)
        return 0;
    b->Width = (int)width;
    b->Height = (int)height;

    int bits = b->Bits, compression = b->Compression;
    int valid = (compression == CompressionNone && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 ||
                                                     bits == 32)) ||
                (compression == CompressionBitFields && (bits == 16 || bits == 32)) ||
                (compression == CompressionRle8 && bits == 8) || (compression == CompressionRle4 && bits == 4);
    if (!valid) return 0;
    if (compression == CompressionNone && bits == 16) {
        b->Masks[0] = 0x7C00;
        b->Masks[1] = 0x03E0;
        b->Masks[2] = 0x001F;
    }

    // Palette entries missing from the file, or indices beyond the palette, are black.
    size_t paletteEnd = paletteAt;
    if (bits <= 8) {
        uint32_t count = colours == 0 || colours > (1u << bits) ? 1u << bits : colours;
        for (uint32_t i = 0; i < count && paletteAt + (i + 1) * entrySize <= size; ++i)
            b->Palette[i] = PixelFromBgr(data + paletteAt + i * entrySize);
        paletteEnd = paletteAt + count * entrySize;
    }
    uint32_t offset = Little32(data + 10);
    b->PixelOffset = offset ? offset : paletteEnd;
    if (b->PixelOffset > fileSize) return 0;
    if (compression == CompressionNone || compression == CompressionBitFields) {
        unsigned long long stride = ((unsigned long long)width * bits + 31) / 32 * 4;
        unsigned long long lastRow = ((unsigned long long)width * bits + 7) / 8;
        if (stride * (unsigned long long)(height - 1) + lastRow > fileSize - b->PixelOffset) return 0;
    }
    return 1;
}

// One channel of a bit-field pixel scaled to 0..255.
static uint32_t Channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    int shift = __builtin_ctz(mask);
    uint32_t max = mask >> shift;
    uint32_t v = (value & mask) >> shift;
    if (max >= 255 && (max & (max + 1)) == 0) return v >> (32 - __builtin_clz(max) - 8);
    return (uint32_t)(((unsigned long long)v * 255 + max / 2) / max);
}

// Uncompressed rows, each turned into pixels straight into the surface.
static void DecodeRows(const unsigned char* data, const BitmapLayout& b, PlatformSurface* s) {
    size_t stride = ((size_t)b.Width * b.Bits + 31) / 32 * 4;
    int plain32 = b.Bits == 32 && (b.Compression == CompressionNone ||
                                   (b.Masks[0] == 0xFF0000 && b.Masks[1] == 0xFF00 && b.Masks[2] == 0xFF));
    for (int row = 0; row < b.Height; ++row) {
        const unsigned char* in = data + b.PixelOffset + (size_t)row * stride;
        uint32_t* out = s->Pixels + (size_t)(b.TopDown ? row : b.Height - 1 - row) * b.Width;
        int w = b.Width;
        if (plain32) {
            for (int x = 0; x < w; ++x) out[x] = Little32(in + 4 * x) & 0x00FFFFFF;
        } else if (b.Bits == 24) {
            // Four bytes at a time, the fourth dropped; the last pixel of a
            // row may end the file, so it is read by the byte.
            for (int x = 0; x + 1 < w; ++x) {
                uint32_t v;
                memcpy(&v, in + 3 * x, sizeof v);
                out[x] = v & 0x00FFFFFF;
            }
            out[w - 1] = PixelFromBgr(in + 3 * (w - 1));
        } else if (b.Bits == 32 || b.Bits == 16) {
            for (int x = 0; x < w; ++x) {
                uint32_t v = b.Bits == 32 ? Little32(in + 4 * x) : Little16(in + 2 * x);
                out[x] = Channel(v, b.Masks[0]) << 16 | Channel(v, b.Masks[1]) << 8 | Channel(v, b.Masks[2]);
            }
        } else if (b.Bits == 8) {
            for (int x = 0; x < w; ++x) out[x] = b.Palette[in[x]];
        } else if (b.Bits == 4) {
            for (int x = 0; x < w; ++x) out[x] = b.Palette[(in[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        } else {
            for (int x = 0; x < w; ++x) out[x] = b.Palette[(in[x >> 3] >> (7 - (x & 7))) & 1];
        }
    }
}

// Run-length coded pixels (4 or 8 bits). Runs and literal groups past the
// end of a row are cut there; a stream that ends early leaves the rest black.
static void DecodeRuns(const unsigned char* data, size_t size, const BitmapLayout& b, PlatformSurface* s) {
    int four = b.Compression == CompressionRle4;
    long long x = 0, y = 0;  // y counts rows in file order
    size_t at = b.PixelOffset;
    auto put = [&](int index) {
        if (x < b.Width && y < b.Height)
            s->Pixels[(size_t)(b.TopDown ? y : b.Height - 1 - y) * b.Width + x] = b.Palette[index];
        ++x;
    };
    while (at + 2 <= size && y < b.Height) {
        int count = data[at], value = data[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count && x < b.Width; ++i) put(four ? (i & 1 ? value & 0x0F : value >> 4) : value);
        } else if (value == 0) {  // end of row
            x = 0;
            ++y;
        } else if (value == 1) {  // end of picture
            break;
        } else if (value == 2) {  // move right and up
            if (at + 2 > size) break;
            x += data[at];
            y += data[at + 1];
            at += 2;
        } else {  // value literal pixels, padded to whole 16-bit words
            size_t bytes = four ? ((size_t)value + 1) / 2 : (size_t)value;
            if (at + bytes > size) bytes = size - at;
            for (int i = 0; i < value && (size_t)(four ? i / 2 : i) < bytes && x < b.Width; ++i)
                put(four ? (i & 1 ? data[at + i / 2] & 0x0F : data[at + i / 2] >> 4) : data[at + i]);
            at += bytes + (bytes & 1);
        }
    }
}

// Reads and decodes a picture whose file was opened and checked by
// PlatformLoadPicture, straight into its pixels, and closes the file. Should
// the file no longer hold what its headers promised, the picture stays black.
static void DecodePicture(PlatformSurface* s) {
    FILE* file = s->PictureFile;
    s->PictureFile = nullptr;
    size_t size = 0, capacity = 0;
    unsigned char* data = ReadWholeFile(file, &size, &capacity);
    fclose(file);
    BitmapLayout layout;
    if (data && ReadBitmapLayout(data, size, size, &layout) && layout.Width == s->Width && layout.Height == s->Height) {
        if (layout.Compression == CompressionRle8 || layout.Compression == CompressionRle4)
            DecodeRuns(data, size, layout, s);
        else
            DecodeRows(data, layout, s);
    }
    ReleaseBlock(data, capacity);
}

// A picture is checked at once (a regular file, opened without waiting
// (host.h), whose headers describe a bitmap within the limits that the file
// can hold) but read and decoded only when its pixels are first wanted: the
// program loads pictures at start-up that most runs never show.
SurfaceHandle PlatformLoadPictureWithin(const char* path, int maxWidth, int maxHeight) {
    FILE* file = path ? OpenRegularGameFile(path) : nullptr;
    if (!file) return nullptr;
    unsigned char header[HeaderBytes];
    struct stat info;
    ssize_t got = fstat(fileno(file), &info) == 0 ? pread(fileno(file), header, sizeof header, 0) : -1;
    BitmapLayout layout;
    PlatformSurface* s = got > 0 && ReadBitmapLayout(header, (size_t)got, (size_t)info.st_size, &layout) &&
                                 layout.Width <= maxWidth && layout.Height <= maxHeight
                             ? NewSurface(layout.Width, layout.Height)
                             : nullptr;
    if (!s) {
        fclose(file);
        return nullptr;
    }
    s->PictureFile = file;
    return s;
}

SurfaceHandle PlatformLoadPicture(const char* path) {
    return PlatformLoadPictureWithin(path, PictureSideLimit, PictureSideLimit);
}

void PlatformSurfaceSize(SurfaceHandle surface, int* width, int* height) {
    int w = surface ? surface->Width : 0;
    int h = surface ? surface->Height : 0;
    if (width) *width = w;
    if (height) *height = h;
}

// ---------------------------------------------------------------- handing over

// Every use of a surface's pixels comes here first. A picture not decoded
// yet is decoded now; a surface that handed its picture over takes it back
// from its keeper. Neither is needed when it is about to be drawn over whole.
static void Reclaim(PlatformSurface* s, int drawnOverWhole) {
    if (s->PictureFile) {
        if (drawnOverWhole) {
            fclose(s->PictureFile);
            s->PictureFile = nullptr;
        } else {
            DecodePicture(s);
        }
    }
    PlatformSurface* keeper = s->Keeper;
    if (!keeper) return;
    if (!drawnOverWhole) memcpy(s->Pixels, keeper->Pixels, (size_t)s->Width * (size_t)s->Height * sizeof(uint32_t));
    s->Keeper = nullptr;
    keeper->Kept = nullptr;
}

// Every drawing call on a surface comes here first: a surface that gave its
// picture away takes it back, and one that keeps another's picture gives it
// back before its pixels change.
static void BeforeDrawing(PlatformSurface* s, int drawnOverWhole) {
    Reclaim(s, drawnOverWhole);
    if (s->Kept) Reclaim(s->Kept, 0);
}

void SoftHandOver(SurfaceHandle target, SurfaceHandle source) {
    if (!target || !source || target == source) return;
    if (target->Width != source->Width || target->Height != source->Height) {
        PlatformCopy(target, 0, 0, source->Width, source->Height, source, 0, 0);
        return;
    }
    if (source->Keeper == target) return;  // handed over already and not drawn on since
    Reclaim(source, 0);
    if (target->Kept) Reclaim(target->Kept, 0);
    uint32_t* pixels = target->Pixels;
    target->Pixels = source->Pixels;
    source->Pixels = pixels;
    source->Keeper = target;
    target->Kept = source;
}

const uint32_t* SoftPixels(SurfaceHandle surface) {
    if (!surface) return nullptr;
    Reclaim(surface, 0);
    return surface->Pixels;
}

void PlatformReleaseSurface(SurfaceHandle surface) {
    if (!surface || !surface->InUse) return;
    if (surface->Kept) Reclaim(surface->Kept, 0);
    if (surface->Keeper) surface->Keeper->Kept = nullptr;
    if (surface->PictureFile) fclose(surface->PictureFile);
    ReleaseBlock(surface->Pixels, (size_t)surface->Width * (size_t)surface->Height * sizeof(uint32_t));
    memset(surface, 0, sizeof *surface);
}

int SoftSurfacesInUse() {
    int count = 0;
    for (const PlatformSurface& s : Soft.Surfaces) count += s.InUse ? 1 : 0;
    return count;
}

uint32_t SoftReadPixel(SurfaceHandle surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->Width || y >= surface->Height) return 0;
    Reclaim(surface, 0);
    return SwapRedBlue(surface->Pixels[(size_t)y * surface->Width + x]);
}

int SoftSavePng(SurfaceHandle surface, const char* hostPath) {
    if (!surface || !hostPath) return 0;
    Reclaim(surface, 0);
    size_t count = (size_t)surface->Width * surface->Height;
    unsigned char* rgb = (unsigned char*)malloc(count * 3);
    if (!rgb) return 0;
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = surface->Pixels[i];
        rgb[i * 3] = (unsigned char)(p >> 16);
        rgb[i * 3 + 1] = (unsigned char)(p >> 8);
        rgb[i * 3 + 2] = (unsigned char)p;
    }
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)surface->Width;
    image.height = (png_uint_32)surface->Height;
    image.format = PNG_FORMAT_RGB;
    int ok = png_image_write_to_file(&image, hostPath, 0, rgb, surface->Width * 3, nullptr) != 0;
    png_image_free(&image);
    free(rgb);
    return ok;
}

// ---------------------------------------------------------------- fonts

// Fontconfig's full configuration takes milliseconds to parse (dozens of
// rule files), at every start. A face asked for by its exact family name
// needs only the font folders and their caches, so that look goes first to a
// configuration of the usual folders and caches alone; the full one is
// loaded only when that finds nothing.
static const char QuickFontConfig[] =
    "<?xml version=\"1.0\"?><fontconfig>"
    "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
    "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
    "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
    "<cachedir>~/.fontconfig</cachedir></fontconfig>";

static void ReleaseQuickConfig() {
    if (Soft.QuickConfig) FcConfigDestroy(Soft.QuickConfig);
    Soft.QuickConfig = nullptr;
}

static FcConfig* QuickConfig() {
    if (Soft.QuickConfigTried) return Soft.QuickConfig;
    Soft.QuickConfigTried = 1;
    FcConfig* config = FcConfigCreate();
    if (!config) return nullptr;
    if (!FcConfigParseAndLoadFromMemory(config, (const FcChar8*)QuickFontConfig, FcFalse) ||
        !FcConfigBuildFonts(config)) {
        FcConfigDestroy(config);
        return nullptr;
    }
    Soft.QuickConfig = config;
    atexit(ReleaseQuickConfig);
    return config;
}

// Asks fontconfig for a face. With a family, only a font that really carries
// that family name counts (fontconfig always answers with something).
// Without one, any monospaced face with Japanese coverage counts.
// quick: look in the quick configuration (family names only).
static int FindFontFile(const char* family, int quick, char* file, size_t fileSize, int* faceIndex) {
    FcConfig* config = nullptr;
    if (quick) {
        config = family ? QuickConfig() : nullptr;
        if (!config) return 0;
    } else if (!Soft.FontconfigReady) {
        if (!FcInit()) return 0;
        Soft.FontconfigReady = 1;
        // Fontconfig keeps parts of its configuration until FcFini.
        atexit(FcFini);
    }
    FcPattern* pattern = family ? FcPatternCreate() : FcNameParse((const FcChar8*)"monospace:lang=ja");
    if (!pattern) return 0;
    if (family) FcPatternAddString(pattern, FC_FAMILY, (const FcChar8*)family);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return 0;

    int accepted = 0;
    if (family) {
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp((const char*)name, family) == 0) accepted = 1;
    } else {
        FcCharSet* chars = nullptr;
        accepted = FcPatternGetCharSet(match, FC_CHARSET, 0, &chars) == FcResultMatch &&
                   FcCharSetHasChar(chars, 0x3042) && FcCharSetHasChar(chars, 0xFF0D);
    }
    FcChar8* path = nullptr;
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
        strlen((const char*)path) < fileSize) {
        strcpy(file, (const char*)path);
        if (FcPatternGetInteger(match, FC_INDEX, 0, faceIndex) != FcResultMatch) *faceIndex = 0;
    } else {
        accepted = 0;
    }
    FcPatternDestroy(match);
    return accepted;
}

// FreeType's reads of a face file: count bytes from offset, or with count 0
// a seek (0 when it is inside the file).
static unsigned long ReadFaceFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                                  unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    const int descriptor = (int)stream->descriptor.value;
    unsigned long done = 0;
    while (done < count) {
        ssize_t got = pread(descriptor, buffer + done, count - done, (off_t)(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += (unsigned long)got;
    }
    return done;
}

static void CloseFaceFile(FT_Stream stream) {
    FaceFile* file = (FaceFile*)stream->pathname.pointer;
    close(file->Descriptor);
    file->Descriptor = -1;
}

// The face at index in a file, opened when no font uses it yet; the slot in
// Faces, or -1.
static int OpenFaceFile(const char* path, int index) {
    int unused = -1;
    for (int slot = 0; slot < FontLimit; ++slot) {
        FaceFile& f = Soft.Faces[slot];
        if (f.Users > 0 && f.Index == index && strcmp(f.Path, path) == 0) return slot;
        if (f.Users == 0 && unused < 0) unused = slot;
    }
    if (unused < 0 || strlen(path) >= sizeof Soft.Faces[unused].Path) return -1;
    FaceFile& f = Soft.Faces[unused];
    f.Descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (f.Descriptor < 0) return -1;
    struct stat info;
    if (fstat(f.Descriptor, &info) != 0 || info.st_size <= 0 || (unsigned long long)info.st_size > ULONG_MAX) {
        close(f.Descriptor);
        return -1;
    }
    memset(&f.Stream, 0, sizeof f.Stream);
    f.Stream.size = (unsigned long)info.st_size;
    f.Stream.descriptor.value = f.Descriptor;
    f.Stream.pathname.pointer = &f;
    f.Stream.read = ReadFaceFile;
    f.Stream.close = CloseFaceFile;
    FT_Open_Args args = {};
    args.flags = FT_OPEN_STREAM;
    args.stream = &f.Stream;
    // FreeType closes the stream when the face goes, and when it cannot open it.
    if (FT_Open_Face(Soft.FreeType, &args, index, &f.Face) != 0) {
        if (f.Descriptor >= 0) close(f.Descriptor);
        f.Descriptor = -1;
        return -1;
    }
    f.Index = index;
    strcpy(f.Path, path);
    return unused;
}

static void ReleaseFaceFile(int slot) {
    FaceFile& f = Soft.Faces[slot];
    if (f.Users > 0 && --f.Users == 0) {
        FT_Done_Face(f.Face);
        f.Face = nullptr;
    }
}

FontHandle PlatformCreateFont(const char* faceName, int height) {
    if (height < 0) height = -height;
    if (height == 0) height = 16;
    if (height > GlyphLimit) height = GlyphLimit;
    PlatformFont* font = nullptr;
    for (PlatformFont& f : Soft.Fonts)
        if (!f.InUse) {
            font = &f;
            break;
        }
    if (!font) return nullptr;
    if (!Soft.FreeTypeReady) {
        if (FT_Init_FreeType(&Soft.FreeType) != 0) return nullptr;
        Soft.FreeTypeReady = 1;
    }

    // The editor's own face does not exist here; a monospaced Japanese Gothic
    // with half-width glyphs of exactly half the em stands in for it.
    char file[PATH_MAX];
    int index = 0;
    char face[256] = "";
    if (faceName) Cp932ToUtf8(faceName, strlen(faceName), face, sizeof face);
    // The usual font folders first, then the whole configuration (which also
    // knows folders of its own and the generic monospaced Japanese face).
    int found = 0;
    for (int quick = 1; quick >= 0 && !found; --quick)
        found = (face[0] && FindFontFile(face, quick, file, sizeof file, &index)) ||
                FindFontFile("IPAGothic", quick, file, sizeof file, &index) ||
                FindFontFile(nullptr, quick, file, sizeof file, &index);
    if (!found) return nullptr;

    const int faceSlot = OpenFaceFile(file, index);
    if (faceSlot < 0) return nullptr;
    ++Soft.Faces[faceSlot].Users;
    FT_Face ftFace = Soft.Faces[faceSlot].Face;
    FT_Size size;
    if (FT_New_Size(ftFace, &size) != 0) {
        ReleaseFaceFile(faceSlot);
        return nullptr;
    }
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(ftFace, 0, (FT_UInt)height) != 0) {
        FT_Done_Size(size);
        ReleaseFaceFile(faceSlot);
        return nullptr;
    }
    int ascent;
    if (FT_IS_SCALABLE(ftFace) && ftFace->ascender - ftFace->descender > 0)
        ascent = (height * ftFace->ascender * 2 + (ftFace->ascender - ftFace->descender)) /
                 (2 * (ftFace->ascender - ftFace->descender));
    else
        ascent = (int)(ftFace->size->metrics.ascender >> 6);
    PrepareDecoder();
    font->InUse = 1;
    ++font->Generation;
    font->Height = height;
    font->Ascent = ascent;
    font->Face = ftFace;
    font->Size = size;
    font->FaceSlot = faceSlot;
    return font;
}

void PlatformReleaseFont(FontHandle font) {
    if (!font || !font->InUse) return;
    FT_Done_Size(font->Size);
    ReleaseFaceFile(font->FaceSlot);
    font->Face = nullptr;
    font->Size = nullptr;
    font->InUse = 0;
    // Surfaces that still select it fall back to drawing no text.
    for (PlatformSurface& s : Soft.Surfaces)
        if (s.Font == font) s.Font = nullptr;
}

int SoftFontHeight(FontHandle font) { return font ? font->Height : 0; }

int SoftTextWidth(FontHandle font, int byteCount) {
    return font && byteCount > 0 ? (font->Height / 2) * byteCount : 0;
}

// The cached glyph of a character, rendered on first use. Characters the
// face lacks are cached as empty glyphs.
static const Glyph* GlyphFor(PlatformFont* font, uint32_t cp) {
    int slot = (int)(font - Soft.Fonts);
    uint32_t hash = (cp * 2654435761u) ^ ((uint32_t)slot * 40503u);
    Glyph& g = Soft.Glyphs[(hash >> 7) & (GlyphCacheSize - 1)];
    if (g.Valid && g.Codepoint == cp && g.FontSlot == slot && g.Generation == font->Generation) return &g;
    g.Valid = 1;
    g.FontSlot = slot;
    g.Generation = font->Generation;
    g.Codepoint = cp;
    g.Left = g.Top = g.Width = g.Height = 0;
    // The face is shared: glyphs come in the size that is active on it.
    if (font->Face->size != font->Size && FT_Activate_Size(font->Size) != 0) return &g;
    FT_UInt index = FT_Get_Char_Index(font->Face, cp);
    if (index == 0 || FT_Load_Glyph(font->Face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return &g;
    FT_GlyphSlot slotData = font->Face->glyph;
    const FT_Bitmap& bitmap = slotData->bitmap;
    g.Left = slotData->bitmap_left;
    g.Top = font->Ascent - slotData->bitmap_top;
    g.Width = (int)bitmap.width < GlyphLimit ? (int)bitmap.width : GlyphLimit;
    g.Height = (int)bitmap.rows < GlyphLimit ? (int)bitmap.rows : GlyphLimit;
    for (int y = 0; y < g.Height; ++y) {
        const unsigned char* row = bitmap.buffer + (ptrdiff_t)y * bitmap.pitch;
        uint64_t bits = 0;
        for (int x = 0; x < g.Width; ++x) {
            int ink = bitmap.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                      : bitmap.pixel_mode == FT_PIXEL_MODE_GRAY ? row[x] >= 128
                                                                 : 0;
            if (ink) bits |= (uint64_t)1 << x;
        }
        g.Rows[y] = bits;
    }
    return &g;
}

// ---------------------------------------------------------------- drawing

// Sets count pixels from at on, eight at a time (memory speed).
static void FillRow(uint32_t* at, size_t count, uint32_t pixel) {
    const uint32_t block[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
    for (; count >= 8; count -= 8, at += 8) memcpy(at, block, sizeof block);
    while (count-- > 0) *at++ = pixel;
}

// Fills the half-open area x1..x2-1 x y1..y2-1, clipped to the surface.
static void FillArea(PlatformSurface* s, long long x1, long long y1, long long x2, long long y2, uint32_t pixel) {
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    if (x2 > s->Width) x2 = s->Width;
    if (y2 > s->Height) y2 = s->Height;
    if (x1 >= x2) return;
    for (long long y = y1; y < y2; ++y) FillRow(s->Pixels + (size_t)y * s->Width + x1, (size_t)(x2 - x1), pixel);
}

static void PutPixel(PlatformSurface* s, long long x, long long y, uint32_t colour) {
    if (x >= 0 && y >= 0 && x < s->Width && y < s->Height) s->Pixels[(size_t)y * s->Width + x] = colour;
}

void PlatformSelectFont(SurfaceHandle surface, FontHandle font) {
    if (surface && font && font->InUse) surface->Font = font;
}

void PlatformSetTextColour(SurfaceHandle surface, uint32_t colour) {
    if (surface) surface->TextColour = SwapRedBlue(colour);
}

void PlatformSetTransparentText(SurfaceHandle surface) {
    if (surface) surface->TransparentText = 1;
}

void PlatformTextOut(SurfaceHandle surface, int x, int y, const char* text, int byteCount) {
    if (!surface || !text || byteCount <= 0 || !surface->Font) return;
    BeforeDrawing(surface, 0);
    PlatformFont* font = surface->Font;
    const unsigned char* bytes = (const unsigned char*)text;
    long long half = font->Height / 2;
    long long cellX = x;
    for (int at = 0; at < byteCount;) {
        uint32_t cp;
        int width;
        int lead = LeadIndex(bytes[at]);
        if (lead >= 0 && at + 1 < byteCount && IsCp932TrailByte(bytes[at + 1])) {
            cp = DoubleByteCharacter(lead, bytes[at + 1]);
            width = 2;
        } else {
            // A single byte, or a lead byte without its trail: one half cell.
            cp = Soft.SingleByte[bytes[at]];
            width = 1;
        }
        at += width;
        long long advance = half * width;
        if (cellX >= surface->Width) break;
        if (!surface->TransparentText) FillArea(surface, cellX, y, cellX + advance, (long long)y + font->Height, White);
        if (cp > 0x20 && cellX + advance + GlyphLimit > 0) {
            const Glyph* g = GlyphFor(font, cp);
            long long left = cellX + g->Left, top = (long long)y + g->Top;
            for (int gy = 0; gy < g->Height; ++gy) {
                long long py = top + gy;
                if (py < 0 || py >= surface->Height || !g->Rows[gy]) continue;
                uint32_t* row = surface->Pixels + (size_t)py * surface->Width;
                for (int gx = 0; gx < g->Width; ++gx) {
                    long long px = left + gx;
                    if (((g->Rows[gy] >> gx) & 1) && px >= 0 && px < surface->Width) row[px] = surface->TextColour;
                }
            }
        }
        cellX += advance;
    }
}

void PlatformFillRectangle(SurfaceHandle surface, int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!surface) return;
    long long left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    long long top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (right <= left || bottom <= top) return;
    BeforeDrawing(surface, left <= 0 && top <= 0 && right >= surface->Width && bottom >= surface->Height);
    // The outermost rows and columns take the pen, the inside the brush.
    // Inner rows are filled whole and their two ends set afterwards, so the
    // fill of a row starts where the row does (aligned, a little faster).
    uint32_t pen = surface->PenColour, fill = SwapRedBlue(colour);
    FillArea(surface, left, top, right, top + 1, pen);
    if (bottom - top > 1) FillArea(surface, left, bottom - 1, right, bottom, pen);
    long long first = top + 1 > 0 ? top + 1 : 0, end = bottom - 1 < surface->Height ? bottom - 1 : surface->Height;
    for (long long y = first; y < end; ++y) {
        FillArea(surface, left, y, right, y + 1, fill);
        PutPixel(surface, left, y, pen);
        PutPixel(surface, right - 1, y, pen);
    }
}

// Steps i = 0 .. steps-1 along the major axis give the minor offset
// round(i * minor / steps) (halves away from the start): Bresenham's choice.
// Only the steps whose major coordinate lies on the surface are visited, so
// a line of any length costs at most one surface side.
static void DrawSteps(PlatformSurface* s, long long majorStart, long long majorSign, long long minorStart,
                      long long minorSign, long long steps, long long minorLength, int majorIsX) {
    long long limit = majorIsX ? s->Width : s->Height;
    long long first, last;  // i range whose major coordinate is within 0..limit-1
    if (majorSign > 0) {
        first = -majorStart;
        last = limit - 1 - majorStart;
    } else {
        first = majorStart - (limit - 1);
        last = majorStart;
    }
    if (first < 0) first = 0;
    if (last > steps - 1) last = steps - 1;
    if (first > last) return;
    uint32_t pen = s->PenColour;
    if (minorLength == 0 && majorIsX) {
        if (minorStart >= 0 && minorStart < s->Height) {
            long long a = majorStart + majorSign * first, b = majorStart + majorSign * last;
            FillArea(s, a < b ? a : b, minorStart, (a < b ? b : a) + 1, minorStart + 1, pen);
        }
        return;
    }
    // The offset is the quotient of (2 i minor + steps) / (2 steps); it is
    // carried from step to step as quotient and remainder (minor <= steps,
    // so the remainder wraps at most once a step).
    long long divisor = 2 * steps;
    __int128 numerator = (__int128)2 * first * minorLength + steps;
    long long quotient = (long long)(numerator / divisor), remainder = (long long)(numerator % divisor);
    for (long long i = first; i <= last; ++i) {
        long long minor = minorStart + minorSign * quotient;
        long long major = majorStart + majorSign * i;
        if (majorIsX)
            PutPixel(s, major, minor, pen);
        else
            PutPixel(s, minor, major, pen);
        remainder += 2 * minorLength;
        if (remainder >= divisor) {
            remainder -= divisor;
            ++quotient;
        }
    }
}

void PlatformDrawLine(SurfaceHandle surface, int x1, int y1, int x2, int y2, uint32_t colour) {
    if (!surface) return;
    surface->PenColour = SwapRedBlue(colour);
    long long dx = (long long)x2 - x1, dy = (long long)y2 - y1;
    long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (ax == 0 && ay == 0) return;
    BeforeDrawing(surface, 0);
    if (ax >= ay)
        DrawSteps(surface, x1, dx < 0 ? -1 : 1, y1, dy < 0 ? -1 : 1, ax, ay, 1);
    else
        DrawSteps(surface, y1, dy < 0 ? -1 : 1, x1, dx < 0 ? -1 : 1, ay, ax, 0);
}

// The part of 0..length-1 whose position start + i lies within 0..limit-1,
// as first..end-1.
static void ClipRange(long long start, long long length, long long limit, long long* first, long long* end) {
    *first = start < 0 ? -start : 0;
    *end = limit - start < length ? limit - start : length;
}

void PlatformTransparentBlit(SurfaceHandle target, int dx, int dy, int dw, int dh, SurfaceHandle source, int sx,
                             int sy, int sw, int sh) {
    if (!target || !source || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    long long firstRow, endRow, firstColumn, endColumn;
    ClipRange(dy, dh, target->Height, &firstRow, &endRow);
    ClipRange(dx, dw, target->Width, &firstColumn, &endColumn);
    if (firstColumn >= endColumn || firstRow >= endRow) return;
    Reclaim(source, 0);
    BeforeDrawing(target, 0);
    // Column i reads source column sx + i * sw / dw; the quotient is carried
    // along the row instead of divided out for every pixel.
    long long startQuotient = firstColumn * sw / dw, startRemainder = firstColumn * sw % dw;
    long long stepQuotient = sw / dw, stepRemainder = sw % dw;
    for (long long j = firstRow; j < endRow; ++j) {
        long long fromY = sy + j * sh / dh;
        if (fromY < 0 || fromY >= source->Height) continue;
        const uint32_t* from = source->Pixels + (size_t)fromY * source->Width;
        uint32_t* to = target->Pixels + (size_t)(dy + j) * target->Width;
        long long quotient = startQuotient, remainder = startRemainder;
        for (long long i = firstColumn; i < endColumn; ++i) {
            long long fromX = sx + quotient;
            if (fromX >= 0 && fromX < source->Width) {
                uint32_t pixel = from[fromX];
                if (pixel & 0x00FFFFFF) to[dx + i] = pixel;
            }
            quotient += stepQuotient;
            remainder += stepRemainder;
            if (remainder >= dw) {
                remainder -= dw;
                ++quotient;
            }
        }
    }
}

void PlatformCopy(SurfaceHandle target, int dx, int dy, int width, int height, SurfaceHandle source, int sx, int sy) {
    if (!target || !source || width <= 0 || height <= 0) return;
    long long firstRow, endRow, firstColumn, endColumn, first, end;
    ClipRange(dy, height, target->Height, &firstRow, &endRow);
    ClipRange(sy, height, source->Height, &first, &end);
    if (first > firstRow) firstRow = first;
    if (end < endRow) endRow = end;
    ClipRange(dx, width, target->Width, &firstColumn, &endColumn);
    ClipRange(sx, width, source->Width, &first, &end);
    if (first > firstColumn) firstColumn = first;
    if (end < endColumn) endColumn = end;
    if (firstRow >= endRow || firstColumn >= endColumn) return;
    Reclaim(source, 0);
    BeforeDrawing(target, target != source && dy + firstRow <= 0 && dx + firstColumn <= 0 &&
                              dy + endRow >= target->Height && dx + endColumn >= target->Width);
    size_t bytes = (size_t)(endColumn - firstColumn) * sizeof(uint32_t);
    // Within one surface, walk the rows so that an overlapping copy reads each
    // source row before it is overwritten.
    int upward = target == source && dy > sy;
    for (long long n = 0; n < endRow - firstRow; ++n) {
        long long j = upward ? endRow - 1 - n : firstRow + n;
        memmove(target->Pixels + (size_t)(dy + j) * target->Width + (dx + firstColumn),
                source->Pixels + (size_t)(sy + j) * source->Width + (sx + firstColumn), bytes);
    }
}
