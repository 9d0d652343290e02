/*
 * Checks the MD5 functions and MakeCheckCode against the RFC 1321 digests, printed in uppercase
 * hex, through each entry point: byte array, QString, C string and the zero-terminated MD5PStr.
 * Further tests show that text is hashed as UTF-8 and that incremental MD5Init/MD5Update/MD5Final
 * matches one-shot hashing around the padding boundaries. They also check that MD5Final zeroes the
 * context, how embedded zero bytes count, that MD5Match compares every byte, and file digests,
 * where an empty or missing file gives the digest of no input.
 */
#include "common/CheckCode.h"
#include "md5/Md5.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace leaf::common;

namespace {

// One input text and its expected digest in uppercase hex.
struct DigestCase {
    const char *input;
    const char *digest;
};

// The test suite of RFC 1321, in uppercase.
const DigestCase rfcCases[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E"},
    {"a", "0CC175B9C0F1B6A831C399E269772661"},
    {"abc", "900150983CD24FB0D6963F7D28E17F72"},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
    {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57EDF4A22BE3C955AC49DA2E2107B67A"},
};

// The digest of zero bytes; empty input, an empty file, a missing file and a null MD5PStr all give
// it.
const QString emptyDigest = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");

} // namespace

TEST(Md5, RfcTestSuiteThroughEveryEntryPoint)
{
    for (const DigestCase &c : rfcCases) {
        SCOPED_TRACE(c.input);
        const QString expected = QString::fromLatin1(c.digest);
        EXPECT_EQ(MD5Print(MD5String(QByteArray(c.input))), expected);
        EXPECT_EQ(MD5Print(MD5String(QString::fromLatin1(c.input))), expected);
        EXPECT_EQ(MD5Print(MD5String(c.input)), expected);
        EXPECT_EQ(MD5Print(MD5PStr(c.input)), expected);
        // MakeCheckCode returns the printed digest itself, so it is compared as text.
        EXPECT_EQ(MakeCheckCode(QString::fromLatin1(c.input)), expected);
    }
}

TEST(Md5, TextIsDigestedAsUtf8)
{
    // The till, the office client and the server must agree on non-ASCII
    // passwords too: md5 of the UTF-8 bytes of "密码".
    EXPECT_EQ(MakeCheckCode(QStringLiteral("密码")), QStringLiteral("A8105204604A0B11E916F3879AAE3B0B"));
}

TEST(Md5, ChunkedUpdatesEqualOneShot)
{
    // Lengths around the 56- and 64-byte padding boundaries and several blocks.
    for (int length : {55, 56, 57, 63, 64, 65, 119, 120, 128, 1000}) {
        // The buffer starts uninitialized and every byte is set just below, so each run hashes the
        // same data.
        QByteArray data(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i)
            data[i] = char((i * 131 + 7) & 0xff);
        const MD5Digest oneShot = MD5String(data);
        // Chunks of 63 and 65 bytes straddle the 64-byte block edge, and chunks of 1, 3 and 7
        // bytes split blocks at many offsets.
        for (int chunk : {1, 3, 7, 63, 65}) {
            SCOPED_TRACE(testing::Message() << "length " << length << " chunk " << chunk);
            MD5Context context;
            MD5Init(context);
            // The last chunk is cut short by std::min: for length 55 with chunk 7 there are seven
            // 7-byte pieces and a final one of 6.
            for (int at = 0; at < length; at += chunk)
                MD5Update(context, data.constData() + at, std::size_t(std::min(chunk, length - at)));
            MD5Digest digest;
            MD5Final(context, digest);
            EXPECT_TRUE(MD5Match(digest, oneShot));
        }
    }
}

TEST(Md5, FinalWipesTheContext)
{
    MD5Context context;
    MD5Init(context);
    MD5Update(context, "abc", 3);
    MD5Digest digest;
    MD5Final(context, digest);
    // A value-initialized context is all zero bytes, so memcmp only passes if MD5Final clears
    // every field, buffer included.
    const MD5Context zero{};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}

TEST(Md5, ZeroBytesCountInStringButEndPStr)
{
    // Seven bytes with a zero byte at index 3.
    const QByteArray withZero("abc\0def", 7);
    // MD5PStr stops at the first zero byte, so this is the digest of "abc".
    EXPECT_EQ(MD5Print(MD5PStr(withZero)), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // MD5String counts all 7 bytes, so the result differs from that of "abc".
    EXPECT_FALSE(MD5Match(MD5String(withZero), MD5String("abc")));
    // A null pointer is hashed as empty input.
    EXPECT_EQ(MD5Print(MD5PStr(static_cast<const char *>(nullptr))), emptyDigest);
}

TEST(Md5, MatchComparesAllBytes)
{
    MD5Digest a = MD5String("abc");
    MD5Digest b = a;
    EXPECT_TRUE(MD5Match(a, b));
    // Flipping the low bit of the last byte must break the match, so MD5Match has to look at byte
    // 15.
    b[15] ^= 1;
    EXPECT_FALSE(MD5Match(a, b));
}

TEST(Md5, FileDigests)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    const QString full = dir.filePath(QStringLiteral("data.bin"));
    QByteArray content;
    // 100000 bytes make 1562 full 64-byte blocks and a half block, so the file digest also goes
    // through padding after a partial block.
    for (int i = 0; i < 100000; ++i)
        content.append(char(i % 251));
    {
        // The inner scope closes the file, so its data is flushed before MD5File reads it.
        QFile file(full);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    EXPECT_TRUE(MD5Match(MD5File(full), MD5String(content)));

    const QString empty = dir.filePath(QStringLiteral("empty.bin"));
    {
        QFile file(empty);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(MD5Print(MD5File(empty)), emptyDigest);
    // A missing file is not an error; it gives the same digest as an empty one.
    EXPECT_EQ(MD5Print(MD5File(dir.filePath(QStringLiteral("missing.bin")))), emptyDigest);
}
