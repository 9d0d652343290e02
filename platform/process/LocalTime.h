#pragma once

namespace leaf {

// Call first thing in main(). Every local-time conversion makes the C
// library look at /etc/localtime again unless TZ names it; naming it keeps
// the zone loaded once per process. A TZ already set is left alone.
void cacheLocalTimeZone();

} // namespace leaf
