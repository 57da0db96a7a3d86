// Pictures from BMP files (every bit depth and row order, run-length coded
// ones), refused files (sizes over the limits, rows the file cannot hold,
// special files), game paths that differ in letter case, and PNG snapshots.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"

namespace {

// A row of 5 pixels never fills a whole number of 4-byte words at 1, 4, 8 or 24 bits, so every row
// carries padding. For example, 24 bits gives 15 bytes padded to 16, 8 bits gives 5 bytes padded
// to 8, and 1 bit gives 5 bits padded to 4 bytes; only 32 bits (20 bytes) needs none.
constexpr int PictureWidth = 5;  // odd, so that rows need padding
constexpr int PictureHeight = 3;

// Red holds the index itself, so the fixture writer can read an index back out of a palette
// colour; index 3 gives (3, 252, 21).
uint32_t PaletteColour(int index) { return MakeColour(index, 255 - index, (index * 7) & 0xFF); }

// The colour the fixture holds at x, y for a bit depth: a palette index with
// the diagonal at the highest index (so flips and mirrors show), or for 24
// and 32 bits a colour of its own.
uint32_t FixtureColour(int bits, int x, int y) {
    // At 24 and 32 bits each pixel differs: red grows with x (1 to 161), green with y (2 to 162),
    // and blue is 255 on the diagonal and 3 elsewhere.
    if (bits >= 24) return MakeColour(x * 40 + 1, y * 80 + 2, x == y ? 255 : 3);
    // The off-diagonal indices run from 0 to top - 1, so only the diagonal uses index top. At 1
    // bit top is 1, so every other pixel is index 0.
    int top = (1 << bits) - 1;
    return PaletteColour(x == y ? top : (x + 4 * y) % top);
}

// Low byte first, the byte order of BMP header fields.
void Put16(std::vector<unsigned char>& out, int v) {
    out.push_back((unsigned char)v);
    out.push_back((unsigned char)(v >> 8));
}
// Writes the low 32 bits little-endian, so the top-down height -3 becomes FD FF FF FF.
void Put32(std::vector<unsigned char>& out, long v) {
    Put16(out, (int)(v & 0xFFFF));
    Put16(out, (int)((v >> 16) & 0xFFFF));
}

// A minimal BMP writer for the fixtures (BITMAPINFOHEADER, uncompressed).
std::vector<unsigned char> WriteBmp(int bits, bool topDown) {
    // Depths of 8 bits and below carry a full palette (2, 16 or 256 entries); 24 and 32 bits carry
    // none.
    int colours = bits <= 8 ? 1 << bits : 0;
    int rowBytes = ((PictureWidth * bits + 31) / 32) * 4;
    // The 14-byte file header, the 40-byte info header and 4 bytes per palette entry; at 8 bits
    // that is 54 + 1024 = 1078.
    int offset = 14 + 40 + colours * 4;
    std::vector<unsigned char> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + rowBytes * PictureHeight);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, PictureWidth);
    // A negative height marks rows stored top row first.
    Put32(out, topDown ? -PictureHeight : PictureHeight);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, 0);  // BI_RGB
    Put32(out, rowBytes * PictureHeight);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        // Palette entries are stored as blue, green, red and a zero byte.
        uint32_t c = PaletteColour(i);
        out.push_back((unsigned char)ColourBlue(c));
        out.push_back((unsigned char)ColourGreen(c));
        out.push_back((unsigned char)ColourRed(c));
        out.push_back(0);
    }
    for (int row = 0; row < PictureHeight; ++row) {
        // Bottom-up files store the bottom row first, so file row 0 holds y = 2.
        int y = topDown ? row : PictureHeight - 1 - row;
        std::vector<unsigned char> line((size_t)rowBytes, 0);
        for (int x = 0; x < PictureWidth; ++x) {
            uint32_t c = FixtureColour(bits, x, y);
            if (bits >= 24) {
                // At 32 bits the fourth byte of each pixel stays 0 from the zeroed line.
                int at = x * bits / 8;
                line[at] = (unsigned char)ColourBlue(c);
                line[at + 1] = (unsigned char)ColourGreen(c);
                line[at + 2] = (unsigned char)ColourRed(c);
            } else {
                int index = ColourRed(c);  // PaletteColour keeps the index in red
                int bit = x * bits;
                // Pixels fill each byte from its high bits down. At 4 bits x = 1 shifts by 8 - 4 -
                // 4 = 0 into the low nibble of byte 0; at 1 bit x = 3 shifts by 4.
                line[bit / 8] |= (unsigned char)(index << (8 - bits - bit % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// A failed ASSERT here returns only from this helper, so the test goes on. An empty vector still
// leaves an empty file.
void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

TEST(Pictures, BmpFilesOfEveryDepthAndRowOrderLoadAtTheirNaturalSize) {
    mkdir("gdata", 0755);
    for (int bits : {1, 4, 8, 24, 32})
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bits" << (topDown ? ", top-down" : ", bottom-up"));
            WriteFile("gdata/picture.gdat", WriteBmp(bits, topDown));
            // The game-style path with a backslash must reach the file written with a slash.
            SurfaceHandle picture = PlatformLoadPicture("gdata\\picture.gdat");
            ASSERT_NE(picture, nullptr);
            int w, h;
            PlatformSurfaceSize(picture, &w, &h);
            EXPECT_EQ(w, PictureWidth);
            EXPECT_EQ(h, PictureHeight);
            for (int y = 0; y < PictureHeight; ++y)
                for (int x = 0; x < PictureWidth; ++x)
                    EXPECT_EQ(HeadlessReadPixel(picture, x, y), FixtureColour(bits, x, y)) << x << "," << y;
            PlatformReleaseSurface(picture);
        }
}

// A bitmap file from its parts: a 40-byte header claiming width x height
// (negative: top-down) at bits per pixel with a compression, a palette of
// `colours` entries PaletteColour(0..), and the pixel bytes as they are.
std::vector<unsigned char> Bitmap(long width, long height, int bits, int compression, int colours,
                                  const std::vector<unsigned char>& pixels) {
    // The header is laid out as in the fixture writer, but size, depth and compression come
    // unchecked from the caller. The file size and image size follow the pixel bytes actually
    // given, so a header can claim far more pixels than the file holds.
    int offset = 14 + 40 + colours * 4;
    std::vector<unsigned char> out = {'B', 'M'};
    Put32(out, offset + (long)pixels.size());
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height);
    Put16(out, 1);
    Put16(out, bits);
    Put32(out, compression);
    Put32(out, (long)pixels.size());
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, colours);
    Put32(out, 0);
    for (int i = 0; i < colours; ++i) {
        uint32_t c = PaletteColour(i);
        out.insert(out.end(), {(unsigned char)ColourBlue(c), (unsigned char)ColourGreen(c), (unsigned char)ColourRed(c), 0});
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

// These are the BMP compression codes for 8- and 4-bit run-length coding; 3, used for bit fields
// below, is the code for channel masks.
constexpr int Rle8 = 1, Rle4 = 2;
constexpr int Gap = -1;  // a pixel the coded stream never sets: black

// A picture is checked when loaded but read when its pixels are first used:
// whatever that first use is, it sees the picture the file held at loading,
// even when the file is gone since.
TEST(Pictures, PixelsAreTheFilesWhateverTheirFirstUse) {
    enum FirstUse { Read, CopySource, StretchSource, DrawnOn, DrawnOverWhole, FileRemoved, FileCut };
    const struct {
        const char* Name;
        FirstUse Use;
        bool Picture;  // the picture's own pixels are expected afterwards (else see below)
    } cases[] = {
        {"read", Read, true},
        {"source of a copy", CopySource, true},
        {"source of a stretch copy", StretchSource, true},
        {"drawn on in part", DrawnOn, true},
        {"drawn over whole", DrawnOverWhole, false},
        {"file removed after loading", FileRemoved, true},
        {"file cut short after loading", FileCut, false},
    };
    constexpr uint32_t Box = MakeColour(1, 2, 3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The file is rewritten for each case, because earlier cases removed or truncated it.
        WriteFile("first-use.gdat", WriteBmp(24, false));
        SurfaceHandle picture = PlatformLoadPicture("first-use.gdat");
        ASSERT_NE(picture, nullptr);
        // The copy target is made and released in every case, and only the copy cases read it.
        SurfaceHandle other = PlatformCreateSurface(PictureWidth, PictureHeight);
        SurfaceHandle seen = picture;
        switch (c.Use) {
        case Read: break;
        case CopySource:
            PlatformCopy(other, 0, 0, PictureWidth, PictureHeight, picture, 0, 0);
            seen = other;
            break;
        case StretchSource:
            PlatformTransparentBlit(other, 0, 0, PictureWidth, PictureHeight, picture, 0, 0, PictureWidth, PictureHeight);
            seen = other;
            break;
        // The rectangle covers only pixel (4, 2); every other pixel must still be the file's, so
        // drawing first brings in the picture.
        case DrawnOn: PlatformFillRectangle(picture, 4, 2, 5, 3, Box); break;
        // The rectangle reaches past every edge, so no pixel of the file remains.
        case DrawnOverWhole: PlatformFillRectangle(picture, -1, -1, PictureWidth + 1, PictureHeight + 1, Box); break;
        case FileRemoved: ASSERT_EQ(unlink("first-use.gdat"), 0); break;
        // 60 bytes leave the 54 header bytes and 6 of the 48 pixel bytes; such a picture reads as
        // all black rather than failing.
        case FileCut: ASSERT_EQ(truncate("first-use.gdat", 60), 0); break;
        }
        for (int y = 0; y < PictureHeight; ++y)
            for (int x = 0; x < PictureWidth; ++x) {
                uint32_t expected = c.Picture ? FixtureColour(24, x, y) : c.Use == DrawnOverWhole ? Box : 0;
                if (c.Use == DrawnOn && x == 4 && y == 2) expected = 0;  // the one-pixel box is all border: the pen
                EXPECT_EQ(HeadlessReadPixel(seen, x, y), expected) << x << "," << y;
            }
        PlatformReleaseSurface(other);
        PlatformReleaseSurface(picture);
    }
    // A picture released before any use leaves nothing open.
    SurfaceHandle unused = PlatformLoadPicture("gdata\\picture.gdat");
    PlatformReleaseSurface(unused);
}

TEST(Pictures, RunLengthCodedBitmapsDecodeRunsLiteralsMovesAndEarlyEnds) {
    struct Case {
        const char* Name;
        int Bits, Compression, Width, Height;
        std::vector<unsigned char> Stream;
        std::vector<int> Expected;  // palette indices, top row first; Gap for black
    } cases[] = {
        {"8 bits: runs, literals, row ends, a move, end of picture", 8, Rle8, 5, 3,
         {3, 7, 1, 1, 1, 2, 0, 0,         // bottom row: 7 7 7, 1, 2 (literals need 3 or more)
          0, 3, 3, 4, 5, 0, 2, 6, 0, 0,   // middle row: literals 3 4 5 (padded), run 6 6
          0, 2, 2, 0, 1, 9, 0, 1},        // top row: move right 2, one 9, end
         {Gap, Gap, 9, Gap, Gap, 3, 4, 5, 6, 6, 7, 7, 7, 1, 2}},
        {"8 bits: runs cut at the row end, stream cut short", 8, Rle8, 4, 2,
         {9, 5, 0, 0, 2, 8},
         {8, 8, Gap, Gap, 5, 5, 5, 5}},
        {"8 bits: a move up skips a whole row", 8, Rle8, 3, 3,
         {1, 4, 0, 2, 1, 2, 1, 6, 0, 1},
         {Gap, Gap, 6, Gap, Gap, Gap, 4, Gap, Gap}},
        {"4 bits: alternating run, odd literal count", 4, Rle4, 5, 2,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1},
         {3, 4, 5, Gap, Gap, 1, 2, 1, 2, 1}},
        {"8 bits: top-down rows", 8, Rle8, 2, 2,
         {2, 1, 0, 0, 2, 2, 0, 1},
         {1, 1, 2, 2}},
    };
    mkdir("gdata", 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        bool topDown = strstr(c.Name, "top-down") != nullptr;
        // The whole palette is always written, so every index a stream names has a colour.
        WriteFile("gdata/coded.gdat", Bitmap(c.Width, topDown ? -c.Height : c.Height, c.Bits, c.Compression,
                                             1 << c.Bits, c.Stream));
        SurfaceHandle picture = PlatformLoadPicture("gdata\\coded.gdat");
        ASSERT_NE(picture, nullptr);
        int w, h;
        PlatformSurfaceSize(picture, &w, &h);
        EXPECT_EQ(w, c.Width);
        EXPECT_EQ(h, c.Height);
        for (int y = 0; y < c.Height; ++y)
            for (int x = 0; x < c.Width; ++x) {
                int index = c.Expected[(size_t)(y * c.Width + x)];
                // Pixels the stream never reached must read as black (0), not as palette entry 0.
                EXPECT_EQ(HeadlessReadPixel(picture, x, y), index == Gap ? 0u : PaletteColour(index)) << x << "," << y;
            }
        PlatformReleaseSurface(picture);
    }
}

TEST(Pictures, SixteenBitAndBitFieldPixelsScaleEachChannel) {
    // 16 bits without masks are 5-5-5; with masks 5-6-5; 32 bits with masks
    // in another order.
    auto fields = [](int bits, uint32_t red, uint32_t green, uint32_t blue, std::vector<unsigned char> pixels) {
        // The header is written with compression 3 and no palette. The three 4-byte channel masks
        // are appended straight after it.
        std::vector<unsigned char> out = Bitmap(2, 1, bits, 3, 0, {});
        std::vector<unsigned char> masks;
        Put32(masks, (long)red);
        Put32(masks, (long)green);
        Put32(masks, (long)blue);
        out.insert(out.end(), masks.begin(), masks.end());
        // Byte 10 is the low byte of the pixel offset, here 54 + 12 = 66, which fits in one byte.
        out[10] = (unsigned char)(out.size());  // the pixels follow the masks
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    };
    // In 5-6-5 the right pixel 0x0410 holds green 32 of 63 and blue 16 of 31. Scaled to 255 and
    // rounded, these give 130 and 132. In 5-5-5 a full channel of 31 gives 255.
    struct Case {
        const char* Name;
        std::vector<unsigned char> File;
        uint32_t Left, Right;
    } cases[] = {
        {"5-5-5", Bitmap(2, 1, 16, 0, 0, {0x1F, 0x7C, 0xE0, 0x03}), MakeColour(255, 0, 255), MakeColour(0, 255, 0)},
        {"5-6-5", fields(16, 0xF800, 0x07E0, 0x001F, {0x00, 0xF8, 0x10, 0x04}), MakeColour(255, 0, 0),
         MakeColour(0, 130, 132)},
        {"32 bits, blue high", fields(32, 0x0000FF00, 0x00FF0000, 0xFF000000, {0, 10, 20, 30, 0, 255, 0, 1}),
         MakeColour(10, 20, 30), MakeColour(255, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("fields.gdat", c.File);
        SurfaceHandle picture = PlatformLoadPicture("fields.gdat");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(HeadlessReadPixel(picture, 0, 0), c.Left);
        EXPECT_EQ(HeadlessReadPixel(picture, 1, 0), c.Right);
        PlatformReleaseSurface(picture);
    }
}

TEST(Pictures, HeadersAreCheckedBeforeAnythingIsDecoded) {
    // Uncompressed rows of 3 x 2 at 24 bits: 9 bytes each, padded to 12.
    std::vector<unsigned char> rows(24, 0x40);
    std::vector<unsigned char> rowsWithoutLastPadding(21, 0x40);
    std::vector<unsigned char> oneShort(20, 0x40);
    struct Case {
        const char* Name;
        std::vector<unsigned char> File;
        bool Accepted;
    } cases[] = {
        // 118 bytes claiming 30000 x 30000 (a 4-bit header with its palette).
        {"huge, 4 bits", Bitmap(30000, 30000, 4, 0, 16, {}), false},
        {"huge, run-length coded", Bitmap(30000, 30000, 8, Rle8, 256, {0, 1}), false},
        {"huge top-down", Bitmap(20000, -20000, 24, 0, 0, {}), false},
        {"one side over the limit", Bitmap(16385, 1, 8, Rle8, 256, {0, 1}), false},
        {"too many pixels in all", Bitmap(8192, 8192, 8, Rle8, 256, {0, 1}), false},
        {"height of -2^31", Bitmap(1, INT32_MIN, 24, 0, 0, rows), false},
        {"zero width", Bitmap(0, 2, 24, 0, 0, rows), false},
        {"negative width", Bitmap(-3, 2, 24, 0, 0, rows), false},
        {"zero height", Bitmap(3, 0, 24, 0, 0, rows), false},
        {"rows that fit", Bitmap(3, 2, 24, 0, 0, rows), true},
        {"rows that fit, last one unpadded", Bitmap(3, 2, 24, 0, 0, rowsWithoutLastPadding), true},
        {"rows one byte short", Bitmap(3, 2, 24, 0, 0, oneShort), false},
        {"no rows at all", Bitmap(3, 2, 24, 0, 0, {}), false},
        {"run-length coded with no pixels", Bitmap(3, 2, 8, Rle8, 256, {}), true},
        {"2 bits per pixel", Bitmap(3, 2, 2, 0, 4, rows), false},
        {"run-length coding of 8 bits at 4", Bitmap(3, 2, 4, Rle8, 16, rows), false},
        {"unknown compression", Bitmap(3, 2, 24, 4, 0, rows), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("header.gdat", c.File);
        SurfaceHandle picture = PlatformLoadPicture("header.gdat");
        EXPECT_EQ(picture != nullptr, c.Accepted);
        PlatformReleaseSurface(picture);
    }
    // Refusing the huge claims took no memory to speak of.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss, 512L * 1024) << "peak resident kilobytes";
}

TEST(Pictures, SpecialFilesInAPicturesPlaceAreUnreadableAndNeverWaitedFor) {
    mkdir("special", 0755);
    // A pipe left by an earlier run would make mkfifo fail, so it is removed first.
    unlink("special/pipe.gdat");
    ASSERT_EQ(mkfifo("special/pipe.gdat", 0644), 0);
    mkdir("special/folder.gdat", 0755);
    // Opening a pipe with no writer would wait for ever; the alarm ends a
    // test that does.
    alarm(20);
    EXPECT_EQ(PlatformLoadPicture("special\\pipe.gdat"), nullptr);
    EXPECT_EQ(PlatformLoadPicture("special\\folder.gdat"), nullptr);
    EXPECT_EQ(PlatformLoadPicture("/dev/zero"), nullptr);
    alarm(0);
}

TEST(Pictures, MissingOrBrokenFilesGiveNoPicture) {
    std::vector<unsigned char> good = WriteBmp(24, false);
    // The header survives but the pixel rows are cut; unlike a cut made after loading, this is
    // refused at load.
    std::vector<unsigned char> truncated(good.begin(), good.begin() + 60);
    std::vector<unsigned char> badMagic = good;
    badMagic[0] = 'X';
    std::vector<unsigned char> garbage;
    // The bytes come from a fixed formula, and the first two are not "BM".
    for (int i = 0; i < 300; ++i) garbage.push_back((unsigned char)(i * 37 + 11));
    struct Case {
        const char* Name;
        std::vector<unsigned char> Bytes;
    } cases[] = {{"empty", {}}, {"garbage", garbage}, {"truncated", truncated}, {"bad magic", badMagic}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile("broken.gdat", c.Bytes);
        EXPECT_EQ(PlatformLoadPicture("broken.gdat"), nullptr);
    }
    EXPECT_EQ(PlatformLoadPicture("gdata\\no-such-file.gdat"), nullptr);
    EXPECT_EQ(PlatformLoadPicture(nullptr), nullptr);
}

TEST(Pictures, GamePathsFindFilesThatDifferInLetterCase) {
    // Folders and file are created in capitals, and the load names them all in lower case with
    // backslashes.
    mkdir("GData2", 0755);
    mkdir("GData2/G00", 0755);
    WriteFile("GData2/G00/KY03A.GDAT", WriteBmp(8, false));
    SurfaceHandle picture = PlatformLoadPicture("gdata2\\g00\\ky03a.gdat");
    EXPECT_NE(picture, nullptr);
    PlatformReleaseSurface(picture);
}

TEST(Pictures, PngSnapshotHoldsTheSurfacePixels) {
    SurfaceHandle s = PlatformCreateSurface(3, 2);
    const uint32_t colours[] = {MakeColour(1, 2, 3), MakeColour(255, 0, 0), MakeColour(0, 255, 0),
                                MakeColour(0, 0, 255), MakeColour(208, 202, 192), MakeColour(255, 255, 255)};
    // Each line starts at pixel i and may run one pixel further right. The next line overwrites
    // that pixel, and the last line of a row runs off the 3-wide surface, so pixel i ends as
    // colours[i].
    for (int i = 0; i < 6; ++i) PlatformDrawLine(s, i % 3, i / 3, i % 3 + 1, i / 3, colours[i]);
    // The result is 1 on success, and 0 for a folder that does not exist or a null surface.
    ASSERT_EQ(HeadlessSavePng(s, "snapshot.png"), 1);
    EXPECT_EQ(HeadlessSavePng(s, "no-such-folder/snapshot.png"), 0);
    EXPECT_EQ(HeadlessSavePng(nullptr, "null.png"), 0);
    PlatformReleaseSurface(s);

    png_image image;
    // libpng's simplified reader needs a zeroed image with only the version set before it begins.
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "snapshot.png"));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    // Asking for RGB drops any alpha, giving 3 bytes per pixel and a row stride of 3 x 3 = 9.
    image.format = PNG_FORMAT_RGB;
    unsigned char rgb[18];
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb, 9, nullptr));
    // The buffer is row-major with the top row first, matching the order the colours were drawn.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(MakeColour(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]), colours[i]) << i;
}

}  // namespace
