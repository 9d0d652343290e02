/*
 * Computes MD5 digests of byte arrays, text, zero-terminated strings and files, and prints or
 * compares them. A caller runs MD5Init, any number of MD5Update calls and then MD5Final on one
 * MD5Context. The context holds the four state words, a 64-bit message length in bits split over
 * count[0] (low) and count[1] (high), and up to 63 buffered bytes not yet hashed. MD5Update passes
 * each full 64-byte block to transform, and MD5Final pads, appends the bit length and writes the
 * state out little-endian. MD5Final wipes the context, so it must go through MD5Init again before
 * reuse.
 */
#include "Md5.h"

#include <QFile>
#include <cstring>

namespace leaf::common {

namespace {

// The sine table: entry i is the integer part of 4294967296 * abs(sin(i + 1)).
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Left-rotation amounts, four per round.
constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Every shift in kShift lies between 4 and 23, so 32 - n never reaches 32, which would be an
// undefined shift.
constexpr std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Byte 0 is the lowest byte: the bytes 01 02 03 04 give 0x04030201.
std::uint32_t readLittleEndian(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

void writeLittleEndian(std::uint32_t value, std::uint8_t *p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(value >> (8 * i));
}

// Runs the four rounds of sixteen steps over one 64-byte block.
void transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = readLittleEndian(block + 4 * i);

    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Each step works on the current a, then shifts the four words by one place (a takes d, d
    // takes c, c takes b, b takes the new value).
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        std::uint32_t f;
        int word;
        switch (round) {
        case 0: f = (b & c) | (~b & d); word = step; break;
        // Each round reads the sixteen words in its own order: for step 17 the word is (5*17+1)%16
        // = 6, for step 33 it is (3*33+5)%16 = 8, and for step 49 it is (7*49)%16 = 7.
        case 1: f = (b & d) | (c & ~d); word = (5 * step + 1) % 16; break;
        case 2: f = b ^ c ^ d;          word = (3 * step + 5) % 16; break;
        default: f = c ^ (b | ~d);      word = (7 * step) % 16; break;
        }
        const std::uint32_t next = b + rotateLeft(a + f + kSine[step] + x[word], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The block's result is added to the state rather than replacing it, so every block builds on
    // the ones before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    // Clears the decoded words of the block from the stack once they are no longer needed.
    std::memset(x, 0, sizeof x);
}

MD5Digest digestOf(const void *input, std::size_t length)
{
    MD5Context context;
    MD5Init(context);
    MD5Update(context, input, length);
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

} // namespace

void MD5Init(MD5Context &context)
{
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.count[0] = context.count[1] = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5Update(MD5Context &context, const void *input, std::size_t length)
{
    if (length == 0)
        return;
    const auto *bytes = static_cast<const std::uint8_t *>(input);
    // The number of bytes already buffered is read from the old bit count before it is increased:
    // after 70 bytes the count is 560 bits, and 560 / 8 = 70, which is 6 modulo 64.
    std::size_t used = (context.count[0] >> 3) & 0x3f;

    const std::uint64_t bits = ((std::uint64_t(context.count[1]) << 32) | context.count[0])
        + (std::uint64_t(length) << 3);
    context.count[0] = std::uint32_t(bits);
    context.count[1] = std::uint32_t(bits >> 32);

    std::size_t done = 0;
    const std::size_t room = 64 - used;
    // Fills the buffer and hashes it, then hashes every whole block straight from the input.
    // Whatever is left, always under 64 bytes, is copied to the start of the buffer.
    if (length >= room) {
        std::memcpy(context.buffer + used, bytes, room);
        transform(context.state, context.buffer);
        for (done = room; done + 64 <= length; done += 64)
            transform(context.state, bytes + done);
        used = 0;
    }
    std::memcpy(context.buffer + used, bytes + done, length - done);
}

void MD5Final(MD5Context &context, MD5Digest &digest)
{
    std::uint8_t bitCount[8];
    // The bit length is saved before padding, because the padding goes through MD5Update and
    // raises the count.
    writeLittleEndian(context.count[0], bitCount);
    writeLittleEndian(context.count[1], bitCount + 4);

    // A single 0x80 byte, then zeros up to 56 bytes modulo 64.
    static const std::uint8_t padding[64] = {0x80};
    const std::size_t used = (context.count[0] >> 3) & 0x3f;
    // The padding length makes the buffer end at byte 56 of a block: with 60 bytes buffered, 120 -
    // 60 = 60 bytes of padding bring the total to 120, and the 8-byte length then completes 128
    // bytes.
    MD5Update(context, padding, used < 56 ? 56 - used : 120 - used);
    MD5Update(context, bitCount, sizeof bitCount);

    for (int i = 0; i < 4; ++i)
        writeLittleEndian(context.state[i], digest.data() + 4 * i);
    std::memset(&context, 0, sizeof context);
}

MD5Digest MD5String(const QByteArray &bytes)
{
    return digestOf(bytes.constData(), std::size_t(bytes.size()));
}

MD5Digest MD5String(const QString &text)
{
    return MD5String(text.toUtf8());
}

MD5Digest MD5String(const char *text)
{
    return MD5PStr(text);
}

MD5Digest MD5PStr(const char *text)
{
    return digestOf(text, text ? std::strlen(text) : 0);
}

MD5Digest MD5PStr(const QByteArray &bytes)
{
    // Hashes only the bytes before the first zero byte: "ab\0cd" gives the digest of "ab".
    const qsizetype zero = bytes.indexOf('\0');
    return digestOf(bytes.constData(), std::size_t(zero < 0 ? bytes.size() : zero));
}

MD5Digest MD5File(const QString &fileName)
{
    MD5Context context;
    MD5Init(context);
    QFile file(fileName);
    // A file that does not open, or that reports a size of 0, leaves the context empty, so the
    // result is the digest of empty input.
    if (file.open(QIODevice::ReadOnly) && file.size() > 0) {
        if (uchar *mapped = file.map(0, file.size())) {
            MD5Update(context, mapped, std::size_t(file.size()));
            file.unmap(mapped);
        } else {
            // Not mappable (a device, or too large for the address space
            // of a 32-bit build): read it in blocks instead.
            QByteArray block(1 << 16, Qt::Uninitialized);
            qint64 got;
            while ((got = file.read(block.data(), block.size())) > 0)
                MD5Update(context, block.constData(), std::size_t(got));
            // A read error discards every byte read so far, so the caller gets the digest of empty
            // input.
            if (got < 0)
                MD5Init(context);
        }
    }
    MD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

QString MD5Print(const MD5Digest &digest)
{
    // Gives two uppercase hex digits per byte, high half first: the byte 0xA7 becomes "A7".
    static const char hexDigits[] = "0123456789ABCDEF";
    QString text(2 * int(digest.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < digest.size(); ++i) {
        text[2 * i] = QLatin1Char(hexDigits[digest[i] >> 4]);
        text[2 * i + 1] = QLatin1Char(hexDigits[digest[i] & 0x0f]);
    }
    return text;
}

bool MD5Match(const MD5Digest &digest1, const MD5Digest &digest2)
{
    return digest1 == digest2;
}

} // namespace leaf::common
