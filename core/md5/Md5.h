#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

// MD5 message digest (RFC 1321). This is our own implementation: passwords
// are stored as MD5Print(MD5String(password)), and the till, the office
// client and the server must produce the same text for the same password.
namespace leaf::common {

// Running state of one digest: the four chaining words A, B, C, D; the
// number of bits processed so far as a 64-bit count split into two 32-bit
// words, low word first; and the input not yet transformed.
struct MD5Context {
    std::uint32_t state[4];
    std::uint32_t count[2];
    std::uint8_t buffer[64];
};

using MD5Digest = std::array<std::uint8_t, 16>;

void MD5Init(MD5Context &context);
void MD5Update(MD5Context &context, const void *input, std::size_t length);
// Pads, appends the bit count, writes the digest and wipes the context.
void MD5Final(MD5Context &context, MD5Digest &digest);

// Digest of every byte of the array (embedded zero bytes included).
MD5Digest MD5String(const QByteArray &bytes);
// Digest of the text's UTF-8 bytes. For ASCII text (the usual password)
// this is the same as the single-byte text. All programs of the system go
// through this overload, so they agree for any text.
MD5Digest MD5String(const QString &text);
// Digest of a zero-terminated C string (so that literals are unambiguous).
MD5Digest MD5String(const char *text);

// Digest of the bytes up to the first zero byte; a null pointer counts as
// empty input.
MD5Digest MD5PStr(const char *text);
MD5Digest MD5PStr(const QByteArray &bytes);

// Digest of a file's contents, read through a read-only memory mapping.
// A file that is missing, empty or cannot be opened gives the digest of
// empty input. A file that opens but cannot be mapped is read instead.
MD5Digest MD5File(const QString &fileName);

// 32 characters: each byte as two digits of "0123456789ABCDEF", high half first.
QString MD5Print(const MD5Digest &digest);

bool MD5Match(const MD5Digest &digest1, const MD5Digest &digest2);

} // namespace leaf::common
