/* A minimal PNG writer: 24-bit RGB, stored (uncompressed) deflate blocks. */
#include <stdio.h>
#include "korvtest.h"

namespace korvtest {

// Returns the running value; the caller inverts it at the end to get the final CRC.
static uint32_t Png_Crc(const unsigned char *data, size_t length, uint32_t crc = 0xffffffffu)
{
    static uint32_t table[256];
    // Entry 0 is 0 even in a filled table, so entry 1 tells whether it has been built.
    if (table[1] == 0)
        for (uint32_t n = 0; n < 256; n++) {
            uint32_t c = n;
            for (int k = 0; k < 8; k++)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    for (size_t i = 0; i < length; i++)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

static void Png_Put32(std::string &out, uint32_t v)
{
    // PNG numbers are big-endian: 258 is written as 0, 0, 1, 2.
    out += (char)(v >> 24);
    out += (char)(v >> 16);
    out += (char)(v >> 8);
    out += (char)v;
}

static void Png_Chunk(std::string &out, const char *type, const std::string &data)
{
    // The length counts the data alone, while the CRC covers the type as well.
    Png_Put32(out, (uint32_t)data.size());
    std::string body = std::string(type, 4) + data;
    out += body;
    Png_Put32(out, Png_Crc((const unsigned char *)body.data(), body.size()) ^ 0xffffffffu);
}

bool SavePng(const Image &image, const std::string &path)
{
    std::string raw;
    // Each row takes a filter byte plus three bytes per pixel, so a 2 by 2 image needs 14.
    raw.reserve((size_t)image.height * (image.width * 3 + 1));
    for (int y = 0; y < image.height; y++) {
        raw += '\0';    /* filter type none */
        for (int x = 0; x < image.width; x++) {
            uint32_t p = image.pixels[(size_t)y * image.width + x];
            raw += (char)(p >> 16);
            raw += (char)(p >> 8);
            raw += (char)p;
        }
    }

    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, which zlib expects after the last block.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits: 70000 bytes become blocks of 65535 and 4465, the second
    // flagged as final. Empty data still gets one final block.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        z += (char)(at + n >= raw.size() ? 1 : 0);
        z += (char)(n & 0xff);
        z += (char)(n >> 8);
        // The length is repeated with its bits inverted, as the format requires.
        z += (char)(~n & 0xff);
        z += (char)((~n >> 8) & 0xff);
        z.append(raw, at, n);
        if (raw.empty())
            break;
    }
    Png_Put32(z, (b << 16) | a);

    std::string header;
    Png_Put32(header, (uint32_t)image.width);
    Png_Put32(header, (uint32_t)image.height);
    // The explicit length is needed because the zero bytes would otherwise end the string.
    header.append("\x08\x02\x00\x00\x00", 5);   /* 8 bits, RGB, deflate, no filter, no interlace */

    std::string png = "\x89PNG\r\n\x1a\n";
    Png_Chunk(png, "IHDR", header);
    Png_Chunk(png, "IDAT", z);
    Png_Chunk(png, "IEND", "");
    return WriteFileText(path, png);
}

}  // namespace korvtest
