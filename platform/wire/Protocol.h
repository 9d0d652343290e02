/*
 * Names the map keys and operation names of the request and answer messages as compile-time
 * QLatin1StringView constants, so every side spells a field the same way without building a
 * QString; the key namespace holds field names and the op namespace holds the values the operation
 * field can take.
 */
#pragma once

#include <QLatin1StringView>

// Field names and operations of the request and answer maps.
namespace leaf::wire::key {
inline constexpr QLatin1StringView Id{"id"};
inline constexpr QLatin1StringView Op{"op"};
inline constexpr QLatin1StringView Method{"method"};
inline constexpr QLatin1StringView Args{"args"};
// The batch step maps in WireCodec.cpp write "provider", "sql", "params", "delta", "method" and
// "args" as literal strings rather than through these constants, so renaming one of those keys
// here needs the same change there.
inline constexpr QLatin1StringView Provider{"provider"};
inline constexpr QLatin1StringView Sql{"sql"};
inline constexpr QLatin1StringView Params{"params"};
inline constexpr QLatin1StringView Delta{"delta"};
inline constexpr QLatin1StringView Steps{"steps"};
inline constexpr QLatin1StringView Error{"error"};
inline constexpr QLatin1StringView Step{"step"};
inline constexpr QLatin1StringView Result{"result"};
inline constexpr QLatin1StringView Out{"out"};
inline constexpr QLatin1StringView Packet{"packet"};
inline constexpr QLatin1StringView Rows{"rows"};
inline constexpr QLatin1StringView ErrorCount{"errorCount"};
inline constexpr QLatin1StringView Errors{"errors"};
inline constexpr QLatin1StringView Results{"results"};
} // namespace leaf::wire::key

namespace leaf::wire::op {
inline constexpr QLatin1StringView Login{"login"};   // DoUserLogin arguments
inline constexpr QLatin1StringView Call{"call"};
inline constexpr QLatin1StringView Read{"read"};
inline constexpr QLatin1StringView Execute{"exec"};
inline constexpr QLatin1StringView Apply{"apply"};
inline constexpr QLatin1StringView Batch{"batch"};
} // namespace leaf::wire::op
